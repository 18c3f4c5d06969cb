#pragma once

#include <istream>

class LevelScene;

// Applies the records of the stream to the scene, as LevelScene::LoadLevel
// (also in level_load.cpp) does for a file: the scene's world must exist.
void LoadLevelFrom(LevelScene& scene, std::istream& in);
// Only what moves the creature: ground, clouds, shuttles, hazards, the bounds,
// the spawn and the gravity; no pictures are loaded.
void LoadLevelBodies(LevelScene& scene, std::istream& in);
