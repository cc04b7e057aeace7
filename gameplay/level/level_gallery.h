#pragma once
// Scenes that show the levels and props without a run, for screenshots: the catalogue
// contact sheets and the shop icons.

/// Registers the scenes "LevelGallery" and "PropGallery" (every level or prop in a grid of
/// views, each labelled) and, for each template of "Levels/" and "Props/", the scenes
/// "LevelIcon/<name>" and "PropIcon/<name>" (that one item alone, framed for its icon):
///   flingdoll --headless --scene LevelGallery --size 1920x1080 --screenshot levels.png
void RegisterLevelGalleries();
