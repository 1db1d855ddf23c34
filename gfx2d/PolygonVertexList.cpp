/*
 * Defines the process-wide polygon vertex list and bound sprite; both set-up and release just free
 * the list.
 */
#include "gfx2d/PolygonVertexList.h"

#include "core/StaticOrder.h"

GrowList<PolygonVertex> PolygonVertexList GP2X_STATIC_ORDER(kStaticOrderScene);
int32_t g_polygonSprite = 0;

void InitPolygonVertexList() { PolygonVertexList.Free(); }

void DestroyPolygonVertexList() { PolygonVertexList.Free(); }
