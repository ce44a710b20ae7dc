/*
 * Assigns textures to sides, manages the level's texture table and works out texture coordinates.
 * Sides store a texture's slot, while the list functions take n, a position among the filled slots
 * only, which TextureSlotAt translates. Coordinates come from real corner distances:
 * UnfoldTexCoords lays a polygon out flat from nothing, and ExtendTexCoords continues from two
 * corners already known. FitTexture and CalculateTexCoords find such a pair, the first on a
 * neighbouring side and the second in typed fields, and leave the rest to ExtendTexCoords.
 */
#include "orv/edit/textures.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "orv/allocate.h"
#include "orv/encoding.h"
#include "orv/platform.h"
#include "orv/texture.h"

const char* const TEXSCALE_ZERO_MESSAGE = "A nagyítás szorzója nem lehet nulla!"_cp1250;
const char* const TEXREFERENCE_RANGE_MESSAGE = "A referenciapontnak 0 és 3 közé kell esnie."_cp1250;
const char* const TEXCALC_NEEDS_TWO_MESSAGE =
    "A számítás elvégzéséhez két szomszédos csúcson lévő textúrakoordinátákat kell CSAK megadni"_cp1250;

namespace {

// A length of 100 in the level spans 1 in texture coordinates, so a side 200 long shows the
// texture twice.
constexpr float RESTORE_SCALE = 100.0f;
constexpr double PI = 3.1415926536;

// Rounding can leave a corner on the line of the edge a hair below zero.
float SafeSqrt(float v) {
  return v > 0.0f ? std::sqrt(v) : 0.0f;
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool IsAbsolute(std::string_view path) {
  return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

std::string Joined(const std::vector<std::string_view>& parts, size_t from) {
  std::string out;
  for (size_t i = from; i < parts.size(); ++i) {
    if (!out.empty()) out += '\\';
    out += parts[i];
  }
  return out;
}

}  // namespace

void ApplyTexture(ORVLEVEL& level, const SELECTION& selection, int32_t texture) {
  if (SIDE* side = SelectedSide(level, selection)) side->texture = texture;
}

void ClearSideTexture(ORVLEVEL& level, const SELECTION& selection) {
  if (SIDE* side = SelectedSide(level, selection)) side->texture = -1;
}

// Discards the side's present coordinates and derives new ones from its corner positions.
void RestoreTexture(ORVLEVEL& level, const SELECTION& selection) {
  SIDE* side = SelectedSide(level, selection);
  VECTOR3D corners[4];
  if (side && SelectedSideCornerPoints(level, selection, corners)) {
    UnfoldTexCoords(side->texCoord, corners, 4, RESTORE_SCALE);
  }
}

void SetSelectedSideTexCoords(ORVLEVEL& level, const SELECTION& selection, const TEXCOORD t[4]) {
  SIDE* side = SelectedSide(level, selection);
  if (!side) return;
  for (int i = 0; i < 4; ++i) side->texCoord[i] = t[i];
}

bool SelectedSideCornerPoints(const ORVLEVEL& level, const SELECTION& selection, VECTOR3D out[4]) {
  return SelectedSide(level, selection) && level.SideCornerPoints(selection.segment, selection.side, out);
}

// With slots 0, 2 and 5 filled, n = 1 gives slot 2 and n = 3 gives -1. The countdown runs only on
// filled slots, because the && tests the slot first.
int TextureSlotAt(const ORVLEVEL& level, int n) {
  if (n < 0) return -1;
  for (int slot = 0; slot < MAX_TEXTURES; ++slot) {
    if (level.textures[slot] && n-- == 0) return slot;
  }
  return -1;
}

void SelectTextureAt(const ORVLEVEL& level, int32_t& currentTexture, int n) {
  const int slot = TextureSlotAt(level, n);
  if (slot >= 0) currentTexture = slot;
}

int SidesUsingTextureAt(const ORVLEVEL& level, int n) {
  const int slot = TextureSlotAt(level, n);
  int count = 0;
  // The test of slot matters: untextured sides hold -1, so an n that was not found would otherwise
  // count them all.
  for (int i = 0; slot >= 0 && i < MAX_SEGMENTS; ++i) {
    const SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (const SIDE& side : segment->side) count += side.texture == slot;
  }
  return count;
}

void DeleteTextureAt(ORVLEVEL& level, int n) {
  const int slot = TextureSlotAt(level, n);
  if (slot < 0) return;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (SIDE& side : segment->side) {
      // Sides let go of the slot before it is emptied, so none is left naming a missing texture,
      // or another one put there later.
      if (side.texture == slot) side.texture = -1;
    }
  }
  level.textures.Remove(slot);
}

namespace {

// Without uploads nothing is read, so there is nothing to refuse.
bool Unreadable(const TEXTURE& texture) {
  return TextureUploadsEnabled() && !texture.hasImage;
}

}  // namespace

int AddTextureFile(ORVLEVEL& level, const char* name) {
  const int slot = level.Add(name);
  // The slot is tested first, so a refused Add does not index the table with a negative number.
  if (slot < 0 || !Unreadable(*level.textures[slot])) return slot;
  level.textures.Remove(slot);
  return -1;
}

void ReplaceTextureAt(ORVLEVEL& level, const char* name, int n) {
  const int slot = TextureSlotAt(level, n);
  if (slot < 0 || !name) return;
  TEXTURE* replacement = NewOrDie<TEXTURE>("ReplaceTextureAt: not enough mem.", name, level.Folder());
  // A name the texture refused would be saved as no name at all, and a file it cannot
  // read would show nothing: the slot keeps its old file instead (the texture has said why).
  if (replacement->fileName[0] == '\0' || Unreadable(*replacement)) {
    delete replacement;
    return;
  }
  // The slot number does not change, so sides that use it need no update.
  level.textures.Put(slot, replacement);
}

std::string RelativePath(std::string_view path) {
  std::error_code error;
  const std::string cwd = std::filesystem::current_path(error).string();
  return RelativePath(path, error ? std::string_view() : std::string_view(cwd));
}

// Components are compared exactly: names that differ only in case are different files here.
std::string RelativePath(std::string_view path, std::string_view workingDirectory) {
  const std::vector<std::string_view> p = Components(path);
  // Without two absolute paths there is no common root to climb to, so only the separators are
  // made uniform.
  if (!IsAbsolute(path) || !IsAbsolute(workingDirectory)) return Joined(p, 0);
  const std::vector<std::string_view> w = Components(workingDirectory);
  size_t common = 0;
  while (common < p.size() && common < w.size() && p[common] == w[common]) ++common;
  std::string out;
  // One step up for each directory not shared: from /a/b/c, the path /a/d/e becomes ..\..\d\e.
  for (size_t i = common; i < w.size(); ++i) out += "..\\";
  return out + Joined(p, common);
}

// Puts p[0] at the origin and p[1] on the s axis, then places the others by their distances from
// these two. Every t is zero or more, so they all fall on one side of the first edge. Two points
// or fewer are left alone, and scale must not be 0.
void UnfoldTexCoords(TEXCOORD* t, const VECTOR3D* p, int count, float scale) {
  if (count <= 2) return;
  float a = Length(p[1] - p[0]);
  // Coinciding first corners would otherwise divide by zero below.
  if (a == 0.0f) a = 0.000001f;
  t[0] = {0.0f, 0.0f};
  t[1] = {a, 0.0f};
  for (int i = 2; i < count; ++i) {
    const float d = Length(p[i] - p[0]);
    const float e = Length(p[i] - p[1]);
    // The law of cosines gives the position along the first edge. With a = 4, d = 5 and e = 3, s =
    // 32 / 8 = 4 and t = sqrt(25 - 16) = 3.
    const float s = (a * a + d * d - e * e) / (2.0f * a);
    t[i] = {s, SafeSqrt(d * d - s * s)};
  }
  for (int i = 0; i < count; ++i) {
    t[i].s /= scale;
    t[i].t /= scale;
  }
}

// Keeps the coordinates of corners a and b and derives the others in the same scale and direction.
// If the two coincide, in space or in the texture, there is no direction to follow and t stays
// unchanged.
void ExtendTexCoords(TEXCOORD* t, const VECTOR3D* p, int count, int a, int b) {
  const float edge = Length(p[b] - p[a]);
  if (edge == 0.0f) return;
  const float ds = t[b].s - t[a].s;
  const float dt = t[b].t - t[a].t;
  const float f = std::sqrt(ds * ds + dt * dt);
  if (f == 0.0f) return;
  const float us = ds / f;
  const float ut = dt / f;
  const float ratio = f / edge;
  // The perpendicular to the edge, so swapping a and b puts the other corners on its opposite
  // side. With t[a] = (0,0), t[b] = (2,0) and an edge 4 long, ratio is 0.5, and a corner 3 from a
  // and 5 from b gets (0,-1.5).
  const float ns = ut;
  const float nt = -us;
  for (int i = 0; i < count; ++i) {
    if (i == a || i == b) continue;
    const float db = Length(p[i] - p[b]);
    const float da = Length(p[i] - p[a]);
    const float along = (da * da + edge * edge - db * db) / (2.0f * edge);
    const float across = SafeSqrt(da * da - along * along);
    t[i] = {t[a].s + us * (ratio * along) + ns * (ratio * across),
            t[a].t + ut * (ratio * along) + nt * (ratio * across)};
  }
}

bool PickAndFit(ORVLEVEL& level, const SELECTION& selection, const std::function<bool()>& pick) {
  if (!SelectedSide(level, selection)) return false;
  // Noted before the pick, which changes the selection behind this reference.
  const int a = selection.segment;
  const int sa = selection.side;
  if (!pick()) return false;
  return FitTexture(level, a, sa, selection.segment, selection.side);
}

// Continues the texture of side sa onto side sb across a common edge. The sides must share exactly
// two vertex numbers; corners that merely lie at the same place do not count.
bool FitTexture(ORVLEVEL& level, int a, int sa, int b, int sb) {
  if (a == b && sa == sb) return false;
  if (a < 0 || a >= MAX_SEGMENTS || b < 0 || b >= MAX_SEGMENTS || sa < 0 || sa >= SIDE_COUNT || sb < 0 ||
      sb >= SIDE_COUNT) {
    return false;
  }
  const SEGMENT* from = level.segments[a];
  SEGMENT* to = level.segments[b];
  if (!from || !to) return false;
  TEXCOORD t[4] = {};
  int shared[2] = {-1, -1};
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (from->vertex[sideCorners[sa][i]] != to->vertex[sideCorners[sb][j]]) continue;
      t[j] = from->side[sa].texCoord[i];
      // Counting goes on past two while the array is no longer written, so sides sharing three or
      // four corners are refused below.
      if (count < 2) shared[count] = j;
      ++count;
    }
  }
  if (count != 2) return false;
  VECTOR3D corners[4];
  if (!level.SideCornerPoints(b, sb, corners)) return false;
  ExtendTexCoords(t, corners, 4, shared[0], shared[1]);
  for (int j = 0; j < 4; ++j) to->side[sb].texCoord[j] = t[j];
  return true;
}

// Returns null when the settings can be used. The scales are divisors and reference indexes the
// four corners, hence the two tests.
const char* CheckTexSettings(const TEXSETTINGS& settings) {
  if (settings.scaleS == 0.0f || settings.scaleT == 0.0f) return TEXSCALE_ZERO_MESSAGE;
  if (settings.reference < 0 || settings.reference > 3) return TEXREFERENCE_RANGE_MESSAGE;
  return nullptr;
}

void ApplyTexSettings(TEXCOORD t[4], const TEXSETTINGS& settings) {
  if (CheckTexSettings(settings)) return;
  // A copy, because the loop overwrites the reference corner as well.
  const TEXCOORD r = t[settings.reference];
  const double radians = settings.rotationDegrees * PI / 180.0;
  const float c = static_cast<float>(std::cos(radians));
  const float s = static_cast<float>(std::sin(radians));
  for (int i = 0; i < 4; ++i) {
    // Scaling and rotation are about the reference corner, and the offset is added last. With
    // scale 2, 90 degrees, a reference at (0,0) and no offset, (1,0) becomes (0,0.5).
    const float u = (t[i].s - r.s) / settings.scaleS;
    const float v = (t[i].t - r.t) / settings.scaleT;
    t[i] = {u * c - v * s + r.s + settings.offsetS, v * c + u * s + r.t + settings.offsetT};
  }
}

bool CalculateTexCoords(const std::string sField[4], const std::string tField[4], const VECTOR3D p[4],
                        TEXCOORD t[4]) {
  bool unknown[4];
  for (int i = 0; i < 4; ++i) {
    t[i] = {static_cast<float>(std::atof(sField[i].c_str())),
            static_cast<float>(std::atof(tField[i].c_str()))};
    // A corner with just one field filled in counts as known, and its blank field reads as 0.
    unknown[i] = sField[i].empty() && tField[i].empty();
  }
  if (!p) return false;
  for (int u = 0; u < 4; ++u) {
    const int a = (u + 2) % 4;
    const int b = (u + 3) % 4;
    // Looks for two neighbouring blank corners followed by two known ones. With 1 and 2 blank, u =
    // 1 gives a = 3 and b = 0. Blanks at opposite corners, or any other number of them, match
    // nothing.
    if (unknown[u] && unknown[(u + 1) % 4] && !unknown[a] && !unknown[b]) {
      ExtendTexCoords(t, p, 4, a, b);
      return true;
    }
  }
  return false;
}
