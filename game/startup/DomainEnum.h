#pragma once

namespace pulselane {

/// The tags of the application's states.
enum class DomainEnum { Empty, CheckRes, MainScene, Game, Sensitivity };

}  // namespace pulselane
