#ifndef TVELATEXTURE_H
#define TVELATEXTURE_H

// VTK 9 keeps a property's textures by name only. A model's texture image is stored
// under this one name wherever the system speaks of "texture unit 0".
#define TVELA_TEXTURE_UNIT0 "texture_unit_0"

#endif
