#pragma once
// The application's side of the run's host interface.

/// Installs the application's run host: the loading overlay for scene changes, App's
/// replay hand-over, the scene's free-coins window and App::Init. Called at start-up
/// with the type registration; later calls keep the installed host.
void InstallAppRunHost();
