// orvrendershot: a picture of a level from a camera, drawn by the game's own renderer
// into an offscreen context and written as a PNG file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "orv/offscreensurface.h"
#include "orv/orvlevel.h"
#include "orv/png.h"
#include "orv/render.h"

namespace {

constexpr const char* USAGE =
    "usage: orvrendershot LEVEL OUT.png [--eye X Y Z] [--forward X Y Z] [--up X Y Z]\n"
    "                     [--size WxH] [--editor]\n"
    "Without --eye the camera stands at the level's start point, or else at the centre of\n"
    "its first segment, looking down -z with +y up. --editor draws as the level editor does:\n"
    "untextured sides, lights, special points and the selected corner.\n";

// The initialisers are the values used when an option is absent. haveEye is kept beside eye
// because 0 0 0 is a position a user may ask for, so no value of eye can mean "not given".
struct OPTIONS {
  std::string level;
  std::string out;
  bool haveEye = false;
  VECTOR3D eye;
  VECTOR3D forward{0.0f, 0.0f, -1.0f};
  VECTOR3D up{0.0f, 1.0f, 0.0f};
  int width = 1024;
  int height = 768;
  bool editor = false;
};

// Reads the three numbers after the option at argv[i] and leaves i on the last of them, so the
// caller's ++i lands on the next argument. With --eye at index 3 the numbers are at 4, 5 and 6,
// which needs an argc of at least 7. v is written only after all three have parsed.
bool ReadVector(int& i, int argc, char** argv, VECTOR3D& v) {
  if (i + 3 >= argc) return false;
  char* end = nullptr;
  float c[3];
  for (int k = 0; k < 3; ++k) {
    c[k] = std::strtof(argv[i + 1 + k], &end);
    if (!end || *end != '\0') return false;
  }
  v = {c[0], c[1], c[2]};
  i += 3;
  return true;
}

// An option's values are consumed with it, so a coordinate such as -1 is not taken for a path.
// Exactly two other arguments must remain, the level and then the picture.
bool ParseOptions(int argc, char** argv, OPTIONS& o) {
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    bool ok = true;
    if (a == "--eye") {
      ok = ReadVector(i, argc, argv, o.eye);
      o.haveEye = true;
    } else if (a == "--forward") {
      ok = ReadVector(i, argc, argv, o.forward);
    } else if (a == "--up") {
      ok = ReadVector(i, argc, argv, o.up);
    } else if (a == "--size") {
      // The bound test comes first, so ++i cannot step past the last argument. The largest size,
      // 8192x8192, is 67108864 pixels, a count that still fits an int.
      ok = i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) == 2 && o.width > 0 &&
           o.height > 0 && o.width <= 8192 && o.height <= 8192;
    } else if (a == "--editor") {
      o.editor = true;
    } else if (a.starts_with("--")) {
      ok = false;
    } else if (positional == 0) {
      o.level = a;
      ++positional;
    } else if (positional == 1) {
      o.out = a;
      ++positional;
    } else {
      ok = false;
    }
    if (!ok) return false;
  }
  return positional == 2;
}

// Resources are read by bare name from the data folder beside the executable, as the
// programs read them; paths given on the command line are made absolute first.
void EnterDataFolder(OPTIONS& o) {
  namespace fs = std::filesystem;
  // Must precede the change of folder below, after which a relative path would point into the data
  // folder.
  o.level = fs::absolute(o.level).string();
  o.out = fs::absolute(o.out).string();
  std::error_code ec;
  const fs::path data = fs::read_symlink("/proc/self/exe", ec).parent_path() / "data";
  // A failed link read leaves data as a bare relative name, so ec is tested first. Without a data
  // folder the working directory stays as it is.
  if (!ec && fs::is_directory(data)) fs::current_path(data, ec);
}

// Averages the corners of the first occupied segment slot, since slots may be null. A level
// without segments gives the zero vector.
VECTOR3D SegmentCentre(const ORVLEVEL& level) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* s = level.segments[i];
    if (!s) continue;
    VECTOR3D sum;
    for (const int v : s->vertex) {
      if (v >= 0 && v < MAX_VERTICES && level.vertices[v]) sum += *level.vertices[v];
    }
    return sum / 8.0f;
  }
  return ZERO_VECTOR;
}

class LEVELVIEW : public SCENE {
 public:
  LEVELVIEW(ORVLEVEL& level, bool editor) : level_(level), editor_(editor) {}
  void DrawWorld() override { level_.DrawLevel(editor_, editor_, nullptr); }

 private:
  ORVLEVEL& level_;
  bool editor_;
};

}  // namespace

// Returns 0 once the picture is written, 2 for unusable arguments, and 1 when the level, the
// context or the output fails.
int main(int argc, char** argv) {
  OPTIONS o;
  if (!ParseOptions(argc, argv, o)) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  EnterDataFolder(o);
  if (!std::filesystem::is_regular_file(o.level)) {
    std::fprintf(stderr, "orvrendershot: cannot open %s\n", o.level.c_str());
    return 1;
  }
  std::string error;
  std::unique_ptr<OFFSCREENSURFACE> surface = OFFSCREENSURFACE::Create(o.width, o.height, error);
  if (!surface) {
    std::fprintf(stderr, "orvrendershot: no OpenGL context: %s\n", error.c_str());
    return 1;
  }
  ORVRENDER renderer(surface.get());
  ORVLEVEL level;
  if (!level.LoadLevel(o.level.c_str())) return 1;
  // Things read the level and the camera through the program-wide references.
  CurrentLevel = &level;
  Renderer = &renderer;
  if (o.editor) level.DisableDisplayList();

  renderer.eye = o.eye;
  if (!o.haveEye && !level.FindStartPoint(renderer.eye)) renderer.eye = SegmentCentre(level);
  const float fl = Length(o.forward);
  const float ul = Length(o.up);
  const VECTOR3D right = Cross(o.forward, o.up);
  // The cross product of parallel vectors has length zero, so this guards all three divisions
  // below. The default directions give right = (1, 0, 0); --forward 0 0 -2 gives (2, 0, 0) before
  // scaling.
  if (fl < 1e-6f || ul < 1e-6f || Length(right) < 1e-6f) {
    std::fprintf(stderr, "orvrendershot: forward and up must be non-zero and not parallel\n");
    return 2;
  }
  renderer.forward = o.forward / fl;
  renderer.up = o.up / ul;
  renderer.right = right / Length(right);

  LEVELVIEW view(level, o.editor);
  renderer.SetScene(&view);
  // The frame that builds the level's display list leaves the doors out: show the next.
  renderer.Draw();
  renderer.Draw();
  surface->SwapBuffers();
  // Both point at locals of main, so they are cleared before those go out of scope.
  CurrentLevel = nullptr;
  Renderer = nullptr;
  if (!WritePng(o.out, o.width, o.height, surface->LastFrame().data())) {
    std::fprintf(stderr, "orvrendershot: cannot write %s\n", o.out.c_str());
    return 1;
  }
  return 0;
}
