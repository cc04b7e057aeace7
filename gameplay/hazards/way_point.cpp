/*
 * Looks the collection up once, at creation; later reparenting does not refresh it.
 */
#include "gameplay/hazards/way_point.h"

#include "engine/core/game_object.h"

void WayPoint::OnCreate() { _collection = Owner().GetComponentInParent<WayPointCollection>(true); }
