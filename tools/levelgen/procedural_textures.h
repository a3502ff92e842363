#pragma once
// Textures drawn by code in the ramps of the level palette: bricks, stone,
// planks, floor tiles, plaster, metal plates, a checker, a door frame and
// mossy stone. All arithmetic is on integers, so the same recipe gives the
// same bytes on every machine; patterns tile seamlessly.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelgen/texture_image.h"

namespace levelgen {

enum class TexturePattern {
    kBricks,
    kStone,
    kPlanks,
    kTiles,
    kPlaster,
    kMetal,
    kChecker,
    kDoorFrame,
    kMossStone,
};

struct TextureRecipe {
    std::string name;  // at most 15 characters
    TexturePattern pattern = TexturePattern::kChecker;
    int width = 64;  // powers of two from 16 to 1024 tile best
    int height = 64;
    int ramp = 0;        // the main ramp (PaletteRamp)
    int secondRamp = 0;  // mortar, grout, moss, the checker's other colour ...
    uint32_t seed = 1;
};

// An 8-bit texture of the recipe with its four mip levels (type 'D').
TextureImage MakeProceduralTexture(const TextureRecipe& recipe);

// The names of the standard set.
inline constexpr const char kTexBrick[] = "brick_red";
inline constexpr const char kTexStone[] = "stone_grey";
inline constexpr const char kTexPlanks[] = "planks";
inline constexpr const char kTexTiles[] = "floor_tiles";
inline constexpr const char kTexPlaster[] = "ceil_plaster";
inline constexpr const char kTexMetal[] = "metal_plate";
inline constexpr const char kTexDoorFrame[] = "door_frame";
inline constexpr const char kTexMoss[] = "moss_stone";
// The editor's default texture name: used where a build replaces untextured
// faces or missing textures.
inline constexpr const char kTexDefault[] = "#default";

// The recipes of the standard set, in the order of the collection.
std::vector<TextureRecipe> StandardTextureRecipes();
// The standard set, made from those recipes.
std::vector<TextureImage> StandardTextures();

}  // namespace levelgen
