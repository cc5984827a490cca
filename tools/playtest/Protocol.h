#pragma once

#include <iosfwd>

namespace pulselane {

class Driver;

/// Carries out one command from each line of `commands` and answers each with one line of JSON, until "quit" or the
/// end of the input. A command that fails is answered with its error. docs/playtest.md lists the commands.
void Serve(Driver& driver, std::istream& commands, std::ostream& answers);

}  // namespace pulselane
