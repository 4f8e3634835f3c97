#pragma once
#include "engine/ImageRecord.h"
#include "tools/ImageManifest.h"
#include <optional>
#include <string>
#include <utility>

// Draws every frame of the image and lays the frames out in pattern cells, row by row, on
// as many texture pages as they need. Paths are relative to `baseDir`.
std::optional<TImageRecord> BuildImageRecord(const TImageEntry& entry, const std::string& baseDir,
                                             std::string& error);
// The page size for `count` cells of pw x ph with the fewest pixels (no power-of-two padding:
// the renderers take any size), each side at most maxSide; ties go to fewer pages, then to the
// squarer page.
std::pair<int, int> TightPageSize(int pw, int ph, int count, int maxSide = 2048);
// Draws one frame source (SVG or PNG) at the given size.
std::optional<TPixelPage> DrawSource(const std::string& path, int width, int height,
                                     std::string& error);
