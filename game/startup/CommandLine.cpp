#include "game/startup/CommandLine.h"
