#pragma once
// Registration of the shop's component types for scene files.

/// Registers BaseShopElement with its "Price" field (once; later calls do nothing).
void RegisterShopTypes();
