#pragma once
// Connects the online level exchange to the rest of the game at start-up: the
// level-server connection after sign-in, the answers to the browser and the
// download cache, the cache's downloads and the custom level list's publish button.

#include "app/app.h"

/// Sets `hooks.afterSignIn` to make the kept connection and connect, and installs
/// the level exchange's hooks (answers, downloads, publishing). Call before App::Init.
void InstallLevelExchange(App::StartupHooks& hooks);

/// Installs the level exchange's hooks alone (what InstallLevelExchange does besides
/// the sign-in hook): for tests and tools that connect by themselves.
void InstallLevelExchangeHooks();
