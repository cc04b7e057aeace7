#pragma once
// Registration of the application shell's component types.

/// Registers the start-up, loading and menu components (once).
void RegisterAppTypes();
