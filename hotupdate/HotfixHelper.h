#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "base/async/Task.h"
#include "hotupdate/interpreter/ScriptDomain.h"

/// Hosts the hot-update module. Nothing starts it by itself; a start-up that wants the module does this:
///
///     co_await HotfixHelper::LoadHotfix();
///     HotfixAdapterHelper::AddAdaptor(TypeOf<ViewAdapter>());  // and each other adaptor that the module needs
///     HotfixHelper::InitializeHotfix(*HotfixHelper::Appdomain());
///
/// Main thread only. Every domain lasts until the application ends.
namespace pulselane::HotfixHelper {

/// The domain of the latest load; null before the first.
std::shared_ptr<ScriptDomain> Appdomain();

/// Makes a new domain, and loads the module that the settings name from the streaming-asset folder. A module that is
/// missing, damaged or foreign is logged, and the task still succeeds.
Task<> LoadHotfix();
/// Registers all that scripts need to reach compiled code.
void InitializeHotfix(ScriptDomain& domain);

/// The interpreted types of the domain that the first look-up after a load finds, even none. Later loads add none.
std::span<const Type* const> GetHotfixTypes();
/// The one of those with exactly this full name, or null.
const Type* GetType(std::string_view name);

/// Lets go of the module's files. It runs by itself when the application quits.
void Dispose();

}  // namespace pulselane::HotfixHelper
