#pragma once
// Registration of the online exchange's scene types.

/// Registers NetClient with its scene fields (once).
void RegisterNetTypes();
