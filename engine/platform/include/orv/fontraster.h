// 1-bit glyph images of the system's sans-serif font, the source of the bitmap font lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One glyph as glBitmap takes it: rows from the bottom up, each row `pitch` bytes with the
// leftmost pixel in the high bit.
struct GLYPHIMAGE {
  int width = 0;
  int rows = 0;
  int pitch = 0;
  int left = 0;     // from the pen position to the image's left column
  int top = 0;      // from the baseline up to the image's top row
  int advance = 0;  // pen movement in whole pixels
  std::vector<uint8_t> bits;
};

// The file of the font that the font configuration gives for a plain sans family, or an
// empty string when it gives none. Both the bitmap font and the dialogs' TrueType font use
// it, so the two always show the same face.
std::string SansFontFile();

class FONTRASTER {
 public:
  // Opens the font that the font configuration gives for a plain sans family, at a
  // nominal height of pixelHeight pixels.
  explicit FONTRASTER(int pixelHeight);
  ~FONTRASTER();
  FONTRASTER(const FONTRASTER&) = delete;
  FONTRASTER& operator=(const FONTRASTER&) = delete;

  bool Loaded() const;
  // The font file in use (empty when none could be opened).
  const std::string& FilePath() const;
  // The glyph of a Unicode code point; false when the font has none or it cannot be
  // rendered (out is then an empty glyph).
  bool Glyph(uint32_t codePoint, GLYPHIMAGE& out) const;

 private:
  struct FACE;
  std::unique_ptr<FACE> face_;
  std::string path_;
};
