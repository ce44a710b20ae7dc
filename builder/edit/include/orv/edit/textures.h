// Putting textures on sides and computing their texture coordinates.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "orv/orvlevel.h"
#include "orv/selection.h"

// Each of these does nothing without a selected side. ApplyTexture puts the texture of
// that slot on it.
void ApplyTexture(ORVLEVEL& level, const SELECTION& selection, int32_t texture);
void ClearSideTexture(ORVLEVEL& level, const SELECTION& selection);
// The side's own shape laid flat, repeating every 100 units from corner 0.
void RestoreTexture(ORVLEVEL& level, const SELECTION& selection);
void SetSelectedSideTexCoords(ORVLEVEL& level, const SELECTION& selection, const TEXCOORD t[4]);
// False without a selected side (or when a corner names no vertex).
bool SelectedSideCornerPoints(const ORVLEVEL& level, const SELECTION& selection, VECTOR3D out[4]);

// The texture manager addresses textures by list position: the n-th occupied slot.
int TextureSlotAt(const ORVLEVEL& level, int n);
// The texture at list position n becomes currentTexture; no such position changes nothing.
void SelectTextureAt(const ORVLEVEL& level, int32_t& currentTexture, int n);
// The sides that show the texture at list position n (0 for no such position).
int SidesUsingTextureAt(const ORVLEVEL& level, int n);
// Takes the texture at list position n out of the table; the sides that showed it are
// left untextured, so that none names a texture the level no longer has.
void DeleteTextureAt(ORVLEVEL& level, int n);
// A file chosen in the manager must be one the texture reader can decode: one it cannot
// (it has said why) is refused, leaving the table as it was. AddTextureFile returns the
// new slot, or -1.
int AddTextureFile(ORVLEVEL& level, const char* name);
void ReplaceTextureAt(ORVLEVEL& level, const char* name, int n);

// The path relative to the working directory, its components joined with '\' as level
// files store texture names. A path with nothing in common keeps its absolute form.
std::string RelativePath(std::string_view path);
std::string RelativePath(std::string_view path, std::string_view workingDirectory);

// Texture coordinates of a polygon laid flat along its first edge, divided by scale.
void UnfoldTexCoords(TEXCOORD* t, const VECTOR3D* p, int count, float scale);
// Completes t from the known corners a and b, keeping the texture's scale and direction
// along the edge a->b.
void ExtendTexCoords(TEXCOORD* t, const VECTOR3D* p, int count, int a, int b);

// The texture-fit click: remember the selected side, pick() selects the clicked one in
// selection, continue the texture onto it.
bool PickAndFit(ORVLEVEL& level, const SELECTION& selection, const std::function<bool()>& pick);
// Continues side sa of a onto side sb of b across their shared edge; false unless they
// share exactly two corners.
bool FitTexture(ORVLEVEL& level, int a, int sa, int b, int sb);

// The texture settings dialog's transformation.
struct TEXSETTINGS {
  float scaleS = 1.0f;
  float scaleT = 1.0f;
  float rotationDegrees = 0.0f;
  float offsetS = 0.0f;
  float offsetT = 0.0f;
  long reference = 0;
};
// Null when the settings can be applied, otherwise the "[i]" message (Windows-1250).
const char* CheckTexSettings(const TEXSETTINGS& settings);
// Scales and rotates the coordinates about the reference corner, then offsets them.
void ApplyTexSettings(TEXCOORD t[4], const TEXSETTINGS& settings);

// The texture coordinate dialog's computation. Fields are the eight texts of corners
// 0..3 (s, t); a corner with both texts empty is unknown. t receives the fields' values
// and, when two adjacent corners are unknown and the other two known, the two computed
// from those. False when there is no such pair (or no corner positions).
bool CalculateTexCoords(const std::string sField[4], const std::string tField[4], const VECTOR3D p[4],
                        TEXCOORD t[4]);

extern const char* const TEXSCALE_ZERO_MESSAGE;
extern const char* const TEXREFERENCE_RANGE_MESSAGE;
extern const char* const TEXCALC_NEEDS_TWO_MESSAGE;
