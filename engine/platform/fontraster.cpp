// FreeType renders, fontconfig finds the file: the only code that knows either.
#include "orv/fontraster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

// Returns an empty string when fontconfig cannot start or finds nothing. Fontconfig answers with
// the closest match, so without DejaVu Sans the path may be that of another font.
std::string SansFontFile() {
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
  if (!pattern) return path;
  // Both substitutions have to be applied to the pattern before FcFontMatch, which expects a
  // completed one.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      // The string belongs to match, so it is copied before the pattern is destroyed.
      path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

struct FONTRASTER::FACE {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FACE() {
    // The face goes first: FT_Done_FreeType also frees the library's faces, and releasing one
    // afterwards would touch freed memory.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Any failure leaves the face null and the path empty, so Loaded gives false and Glyph refuses
// every character.
FONTRASTER::FONTRASTER(int pixelHeight) : face_(std::make_unique<FACE>()) {
  const std::string file = SansFontFile();
  if (file.empty() || FT_Init_FreeType(&face_->library) != 0) return;
  if (FT_New_Face(face_->library, file.c_str(), 0, &face_->face) != 0) {
    face_->face = nullptr;
    return;
  }
  // A width of 0 tells FreeType to use the height for both.
  if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
    FT_Done_Face(face_->face);
    face_->face = nullptr;
    return;
  }
  path_ = file;
}

// Defined here because unique_ptr needs the complete FACE to delete it.
FONTRASTER::~FONTRASTER() = default;

bool FONTRASTER::Loaded() const {
  return face_->face != nullptr;
}

const std::string& FONTRASTER::FilePath() const {
  return path_;
}

bool FONTRASTER::Glyph(uint32_t codePoint, GLYPHIMAGE& out) const {
  out = GLYPHIMAGE{};
  FT_Face face = face_->face;
  if (!face) return false;
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  // Index 0 is the font's missing glyph box, reported as a failure instead of being drawn.
  if (index == 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // A glyph without rows, such as a space, passes whatever its mode: it has no bits but still an
  // advance.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows > 0) return false;
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  // One bit a pixel, rounded up to whole bytes: a width of 9 gives 16 / 8 = 2.
  out.pitch = (out.width + 7) / 8;
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  // The advance is in 64ths of a pixel and 32 is added to round: 600 gives 632 >> 6 = 9.
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  out.bits.resize(static_cast<size_t>(out.pitch) * out.rows);
  // FreeType's rows run top-down, glBitmap's bottom-up.
  // A negative pitch means the memory already starts with the bottom row.
  const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  for (int row = 0; row < out.rows; ++row) {
    const int memoryRow = bitmap.pitch < 0 ? out.rows - 1 - row : row;
    const unsigned char* src = bitmap.buffer + static_cast<size_t>(memoryRow) * pitch;
    // Top row 0 of 10 lands in output row 9. Only out.pitch bytes are copied, since FreeType's
    // rows may be padded wider.
    uint8_t* dst = out.bits.data() + static_cast<size_t>(out.rows - 1 - row) * out.pitch;
    for (int b = 0; b < out.pitch; ++b) dst[b] = src[b];
  }
  return true;
}
