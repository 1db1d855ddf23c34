// The language's collision commands: shapes in world space against the
// object of a slot placed by the current transform level. Slot and frame
// numbers are truncated toward zero; a slot outside 0 .. 4095, a frame
// outside the meshes' frames or an empty slot hits nothing. Without a scene
// object every result is 0.
#pragma once

struct NumberArray;

// 1 when the sphere of radius around (x, y, z) touches a triangle of frame.
double ObjectSphereCommand(double slot, double frame, double radius, double x, double y, double z);
// 1 when the upright box around (x, y, z), width along x and z, height
// along y, touches a triangle of frame.
double ObjectBoxCommand(double slot, double frame, double x, double y, double z, double width, double height);
// The distance along the ray from start in direction (normalised when it is
// longer than about 0.0003) to the nearest surface ahead; else minus the
// distance to the nearest surface behind; 0 when the line misses.
double ObjectRayCommand(double slot, double frame, double startX, double startY, double startZ, double directionX,
                        double directionY, double directionZ);
// Redimensions face to 3 x 9 (all 0), then fills row v = 0, 1, 2 with vertex
// v of face number face (counted over the slot's meshes in order): x, y, z,
// u, v, the colour/command word unsigned, normal x, y, z. A face outside
// the faces (negative included) leaves the array all 0.
void GetObjectFaceCommand(double slot, double frame, double face, NumberArray& values);
// The number of triangles in frame 0 of the slot's meshes.
double CountObjectFacesCommand(double slot);
