#pragma once
// The picture functions of the library in one include.
#include "library/heightmap.h"
#include "library/palettes.h"
#include "library/picture_types.h"
#include "library/pictures_bmp.h"
#include "library/pictures_pcx.h"
#include "library/pictures_tga.h"
#include "library/pixel_convert.h"
