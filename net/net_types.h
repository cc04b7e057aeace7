#pragma once
// Registration of the online exchange's scene types.

/// Registers NetClient and the online browser's components with their scene fields (once).
void RegisterNetTypes();
