#pragma once
// Registration of the shop's component types for scene files.

/// Registers BaseShopElement with its "_price" field (once; later calls do nothing).
void RegisterShopTypes();
