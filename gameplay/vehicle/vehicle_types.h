#pragma once
// Registration of the vehicle's component types for scene files.

/// Registers Vehicle, VehiclePart and VehicleWheel with their scene fields and replay
/// receivers (once; later calls do nothing).
void RegisterVehicleTypes();
