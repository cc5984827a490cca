#pragma once

#include <string>

#include "framework/services/contexts/Context.h"
#include "framework/services/preferences/Preferences.h"

namespace pulselane {

/// The context that lasts as long as the application, and hands out the preference stores.
class ApplicationContext : public Context {
 public:
  virtual std::shared_ptr<Preferences> GetGlobalPreferences() { return Preferences::GetGlobalPreferences(); }
  virtual std::shared_ptr<Preferences> GetUserPreferences(const std::string& name) {
    return Preferences::GetPreferences(name);
  }
};

}  // namespace pulselane
