// What breaks a level, found before anyone plays it: the level tool's check, the editor's
// problem list and its save all ask this one checker. Each problem has a severity, a place
// in the level and a Hungarian text. The same level always gives the same list, in the same
// order, so that a list shown to a designer does not shuffle between edits.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orv/orvlevel.h"
#include "orv/vector3d.h"

enum PROBLEMSEVERITY : uint8_t {
  PROBLEM_ERROR,    // "hiba": the level misbehaves in the game
  PROBLEM_WARNING,  // "figyelmeztetés": suspicious
};

enum PROBLEMKIND : uint8_t {
  PROBLEM_LOADER,             // a message of the level file reader
  PROBLEM_BAD_VERTEX,         // a corner that names no vertex
  PROBLEM_BAD_SEGMENT_TYPE,
  PROBLEM_BAD_WALL_TYPE,
  PROBLEM_BAD_DOOR_STATE,
  PROBLEM_BAD_DOOR_CORNER,
  PROBLEM_BAD_TEXTURE_INDEX,  // a side's texture outside the table or naming an empty slot
  PROBLEM_OPEN_INTO_NOTHING,  // the ship leaves the level through it
  PROBLEM_SHOT_INTO_NOTHING,  // shots leave the level through it
  PROBLEM_OPAQUE_WINDOW,      // a see-through side into nothing that nothing shows through
  PROBLEM_MISSING_NEIGHBOUR,
  PROBLEM_ONE_SIDED_NEIGHBOUR,
  PROBLEM_OPEN_PASSAGE,       // the two sides of a passage have different vertices
  PROBLEM_ONE_SIDED_DOOR,
  PROBLEM_ONE_SIDED_SHOOTTHROUGH,
  PROBLEM_UNTEXTURED_DOOR,
  PROBLEM_TWISTED_SEGMENT,
  PROBLEM_CONCAVE_SEGMENT,
  PROBLEM_INSIDE_OUT_SEGMENT,
  PROBLEM_FLAT_SEGMENT,
  PROBLEM_OVERLAPPING_SEGMENTS,
  PROBLEM_UNUSED_TEXTURE,
  PROBLEM_TEXTURE_MISSING,
  PROBLEM_TEXTURE_UNREADABLE,
  PROBLEM_TEXTURE_SIZE,       // not a power of two
  PROBLEM_OUTSIDE_SEGMENTS,   // a thing, light or point in no segment
  PROBLEM_NEAR_WALL,          // a thing closer to a wall than its radius
  PROBLEM_NO_START,
  PROBLEM_START_ENCLOSED,
  PROBLEM_UNREACHABLE_SEGMENT,
  PROBLEM_KIND_COUNT
};

// Where a problem is; -1 in every field that does not apply. corner is a corner slot 0..7
// of the segment.
struct PROBLEMPLACE {
  int32_t segment = -1;
  int32_t side = -1;
  int32_t corner = -1;
  int32_t thing = -1;
  int32_t light = -1;
  int32_t point = -1;
  int32_t texture = -1;
};

struct LEVELPROBLEM {
  PROBLEMKIND kind = PROBLEM_LOADER;
  PROBLEMSEVERITY severity = PROBLEM_ERROR;
  PROBLEMPLACE place;
  std::string text;  // Windows-1250, without the severity and the place
};

struct PROBLEMCOUNTS {
  int errors = 0;
  int warnings = 0;
};

// What is wrong with the shape of a segment, judged by its side planes (each through the
// side's first three corners, facing in): the first fault found, in this order.
enum SEGMENTSHAPE : uint8_t {
  SHAPE_SOUND,
  SHAPE_FLAT,        // no volume
  SHAPE_TWISTED,     // a side crosses itself
  SHAPE_INSIDE_OUT,  // the sides face out
  SHAPE_CONCAVE,     // a corner lies behind a side's plane
};
// The corners in slot order. side and corner, when given, learn the side at fault (and for
// a concave segment the corner slot behind its plane); -1 where none.
SEGMENTSHAPE ShapeOfCorners(const VECTOR3D corners[CORNER_COUNT], int* side = nullptr, int* corner = nullptr);
SEGMENTSHAPE ShapeOfSegment(const ORVLEVEL& level, const SEGMENT& segment, int* side = nullptr,
                            int* corner = nullptr);

struct CHECKSCRATCH;

class LEVELCHECKER {
 public:
  // Texture files are looked for in these folders in turn (the level's folder first, then
  // the data folder), exactly and then without regard to case.
  explicit LEVELCHECKER(std::vector<std::string> textureFolders);
  ~LEVELCHECKER();
  LEVELCHECKER(const LEVELCHECKER&) = delete;
  LEVELCHECKER& operator=(const LEVELCHECKER&) = delete;

  // Every problem of the level. The list lives until the next Check.
  const std::vector<LEVELPROBLEM>& Check(const ORVLEVEL& level);

 private:
  struct TEXTUREFILE {
    bool checked = false;
    int64_t stamp = -1;  // the file's change time and size, so that an edited file is read again
    int64_t size = -1;
    std::string path;    // empty: not found
    std::string reason;  // UTF-8; empty: readable
    int32_t width = 0;
    int32_t height = 0;
    bool keyed = false;  // some texel is transparent
  };

  const TEXTUREFILE& TextureFile(const std::string& name);

  std::vector<std::string> folders;
  std::map<std::string, TEXTUREFILE> textureFiles;
  std::vector<uint8_t> image;
  std::vector<LEVELPROBLEM> problems;
  std::unique_ptr<CHECKSCRATCH> scratch;
};

PROBLEMCOUNTS CountProblems(const std::vector<LEVELPROBLEM>& problems);

// The checker's problem for segment slot `segment` of the shape given (side and corner as
// ShapeOfSegment learnt them); false, with no problem, for a sound segment. The editor
// refuses an edit with the same words the check would later show.
bool ShapeProblem(SEGMENTSHAPE shape, int segment, int side, int corner, LEVELPROBLEM& problem);

// The texts, all Windows-1250: "hiba" or "figyelmeztetés"; the place ("7. szegmens,
// 4. oldal"; empty for the level as a whole); the problem's line ("hiba: 7. szegmens,
// 4. oldal: …"); and the counts ("2 hiba, 1 figyelmeztetés").
const char* SeverityText(PROBLEMSEVERITY severity);
std::string PlaceText(const PROBLEMPLACE& place);
std::string ProblemLine(const LEVELPROBLEM& problem);
std::string CountsLine(const PROBLEMCOUNTS& counts);
// A stable name of the kind for programs that read the check ("open-into-nothing").
const char* ProblemKindName(PROBLEMKIND kind);
// The problems as one JSON array (UTF-8), one object a line.
std::string ProblemsJson(const std::vector<LEVELPROBLEM>& problems);

// The folder a level file lies in ("." for a bare name): where its textures are looked
// for first.
std::string LevelFolder(const std::string& levelPath);
