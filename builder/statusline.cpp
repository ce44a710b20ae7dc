/*
 * Builds the text rows of the builder's status display from the level, the camera and, when there
 * is one, the kernel. StatusLines prepares the variable parts in small stack buffers and prints
 * them into the caller's fixed rows; snprintf cuts what does not fit and still ends the row with a
 * zero. The helpers above it pick the Windows-1250 words, and a wall or segment type they do not
 * know becomes a question mark.
 */
#include "builder/statusline.h"

#include <cstdio>
#include <cstring>

#include "builder/kernel.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "orv/encoding.h"
#include "orv/orvlevel.h"
#include "orv/texture.h"
#include "orv/topology.h"

namespace builder {

namespace {

// The file name without its folders ('\' in the level's names, '/' on disk).
const char* BaseName(const char* path) {
  // The result points into path and lives no longer than it does. A path without a separator comes
  // back whole, "maps\stone/a.bmp" gives "a.bmp", and a path ending in a separator gives an empty
  // string.
  const char* base = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '\\' || *p == '/') base = p + 1;
  }
  return base;
}

const char* WallTypeName(int32_t type) {
  switch (type) {
    case WALL_PASSABLE: return "Átjárható"_cp1250;
    case WALL_NORMAL: return "Normál fal"_cp1250;
    case WALL_DOOR: return "Ajtó"_cp1250;
    case WALL_SHOOTTHROUGH: return "Átlőhető"_cp1250;
    case WALL_SEETHROUGH: return "Átnézhető"_cp1250;
    default: return "?";
  }
}

const char* SegmentTypeName(int32_t type) {
  switch (type) {
    case SEGMENT_NORMAL: return "Normál"_cp1250;
    case SEGMENT_RECHARGER: return "Újratöltő"_cp1250;
    case SEGMENT_REPAIRER: return "Hajójavító"_cp1250;
    case SEGMENT_SUPPORT: return "Támogatási"_cp1250;
    default: return "?";
  }
}

// Join mode is asked first, so it wins if both modes are on; without a kernel the selection mode
// is named.
const char* ModeName(const KERNEL* kernel) {
  if (kernel && kernel->JoinMode()) return "egyesítés"_cp1250;
  if (kernel && kernel->FitMode()) return "textúraillesztés"_cp1250;
  return "kijelölés"_cp1250;
}

}  // namespace

void StatusLines(ORVLEVEL& level, const ORVERENDER& view, const KERNEL* kernel,
                 char (&lines)[STATUS_LINE_COUNT][STATUS_LINE_SIZE]) {
  const int inside = FindSegmentScan(level, view.eye, nullptr);
  char in[16] = "-";
  if (inside >= 0) std::snprintf(in, sizeof in, "%d", inside);
  std::snprintf(lines[0], STATUS_LINE_SIZE,
                "Kamera (%.0f, %.0f, %.0f) irány (%.2f, %.2f, %.2f)  szegmens: %s"_cp1250,
                static_cast<double>(view.eye.x), static_cast<double>(view.eye.y),
                static_cast<double>(view.eye.z), static_cast<double>(view.forward.x),
                static_cast<double>(view.forward.y), static_cast<double>(view.forward.z), in);

  char selected[48] = "nincs";
  const SELECTION selection = kernel ? kernel->selection : SELECTION();
  if (SelectedSegment(level, selection)) {
    std::snprintf(selected, sizeof selected, "%d/%d/%d", selection.segment, selection.side, selection.corner);
  }
  // The index is checked against the table and the slot against null before the file name is
  // touched; failing either, a dash is shown.
  const int t = kernel ? kernel->currentTexture : 0;
  const char* texture =
      t >= 0 && t < MAX_TEXTURES && level.textures[t] ? BaseName(level.textures[t]->fileName) : "-";
  // The copy stops one byte short of the zeroed buffer, so the name is terminated even if the
  // level's field is filled to its end.
  char name[LEVEL_NAME_SIZE] = {};
  std::memcpy(name, level.name, LEVEL_NAME_SIZE - 1);
  // The group's count beside the current side, so that a Shift+click shows what it did.
  char group[32] = "";
  if (kernel && !kernel->group.Empty()) std::snprintf(group, sizeof group, "  csoport: %d", kernel->group.Count());
  std::snprintf(lines[1], STATUS_LINE_SIZE, "Kijelölve: %s%s  rács: %.0f  textúra: %.40s  mód: %s  pálya: %s"_cp1250,
                selected, group, kernel ? static_cast<double>(kernel->Grid()) : 0.0, texture, ModeName(kernel), name);

  const SEGMENT* segment = SelectedSegment(level, selection);
  const SIDE* side = SelectedSide(level, selection);
  const char* report = MainWindow ? MainWindow->saveReport.c_str() : "";
  // Without a selected side there are no types to name, and the save report gets the row to
  // itself.
  if (segment && side) {
    std::snprintf(lines[2], STATUS_LINE_SIZE, "Fal: %s  szegmens: %s  %s"_cp1250, WallTypeName(side->wallType),
                  SegmentTypeName(segment->segmentType), report);
  } else {
    std::snprintf(lines[2], STATUS_LINE_SIZE, "%s", report);
  }
}

}  // namespace builder
