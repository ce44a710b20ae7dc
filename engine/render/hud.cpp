// The ship's head-up display and the supply menu of support segments.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "orv/encoding.h"
#include "orv/orvlevel.h"
#include "orv/radar.h"
#include "orv/render.h"
#include "orv/services.h"
#include "orv/spaceship.h"
#include "orv/text.h"
#include "orv/thingdraw.h"

namespace {

// What the HUD writes.
constexpr const char* PRIMARY_LABEL = "%d. szintű lézer"_cp1250;
constexpr const char* NO_PRIMARY_LABEL = "-";
constexpr const char* TEMPEST_LABEL = "TEMPEST rakéta"_cp1250;
constexpr const char* SHIP_LEVEL_TEXT = "%d. szintű a hajó."_cp1250;
constexpr const char* MISSILE_COUNT_TEXT = "Rakéta: %d"_cp1250;
// Left-justified without a width, "%-0.1f" and "%-0.0f" print exactly what these do.
constexpr const char* VALUE_TEXT = "%.1f";
constexpr const char* CREDITS_TEXT = "%.0f.-";
constexpr const char* ENEMIES_TEXT = "Ellenség: %d"_cp1250;
constexpr const char* SUPPLY_HINT[2] = {"Ezen a helyen szerezhetsz be hajó cuccokat."_cp1250,
                                        "Nyomj 'b'-t a menühöz."_cp1250};
constexpr const char* SUPPLY_MAIN_PAGE[3] = {
    "1. Elsődleges fegyverek"_cp1250, "2. Másodlagos fegyverek"_cp1250, "3. Taktikai fegyverek"_cp1250};
constexpr const char* LASER_OFFER_TEXT = "1. Lézer %.0f.-"_cp1250;
constexpr const char* MISSILE_OFFER_TEXT = "1. TEMPEST rakéta %.0f.-"_cp1250;
constexpr const char* REPAIR_OFFER_TEXT = "1. Teljes pajzsjavítás %.0f.-"_cp1250;

// The weapon labels outlive each call: a value without a label keeps the last one made.
char primaryWeaponLabel[32] = "";
char secondaryWeaponLabel[32] = "";

// The bars stand between y = -100 and 100, the shield's at x -100..-80, the energy's at
// 80..100.
constexpr float BAR_BOTTOM = 100.0f;
constexpr float BAR_ALPHA = 0.3f;
// Everything written on the display is translucent green, edged in dark so that it reads
// over bright walls too.
constexpr GLfloat TEXT_COLOUR[4] = {0.0f, 1.0f, 0.0f, 0.5f};
constexpr GLfloat OUTLINE_COLOUR[4] = {0.0f, 0.0f, 0.0f, 0.75f};
constexpr float OUTLINE_SHIFTS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// The text in the current colour with a one-pixel dark edge round every glyph. The glyphs
// mark their pixels in the depth buffer at the near plane (depth 0, where nothing of the
// scene lies), and the edge is drawn only where nothing is marked yet, marking as it goes:
// so it never darkens a glyph nor itself twice, and the glyphs keep their colour.
void Text(float x, float y, const char* text) {
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  DrawText2D(x, y, text, FONT_LIST_BASE);
  glDepthFunc(GL_LESS);
  glColor4fv(OUTLINE_COLOUR);
  DrawText2DSpread(x, y, OUTLINE_SHIFTS, 8, text, FONT_LIST_BASE);
  glDisable(GL_DEPTH_TEST);
  glColor4fv(colour);
}

void Crosshair() {
  static constexpr float DIRECTIONS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  glBegin(GL_LINES);
  for (const auto& d : DIRECTIONS) {
    glColor3f(1, 0, 0);
    glVertex2f(3 * d[0], 3 * d[1]);
    glColor3f(0, 1, 0);
    glVertex2f(7 * d[0], 7 * d[1]);
    glVertex2f(7 * d[0], 7 * d[1]);
    glColor3f(0, 0, 1);
    glVertex2f(11 * d[0], 11 * d[1]);
  }
  glEnd();
}

// An arrow head beside the crosshair on the side of the launcher that fires next,
// pointing at the centre.
void LauncherMarker(bool rightLauncher) {
  const float s = rightLauncher ? -1.0f : 1.0f;
  glBegin(GL_LINE_STRIP);
  glColor3f(1, 0, 0);
  glVertex2f(s * -25, -5);
  glColor3f(0, 1, 0);
  glVertex2f(s * -20, 0);
  glColor3f(0, 0, 1);
  glVertex2f(s * -25, 5);
  glEnd();
}

void BarFrames() {
  glColor3f(0, 0, 1);
  glBegin(GL_LINE_STRIP);
  glVertex2f(-80, -101);
  glVertex2f(-100, -101);
  glVertex2f(-100, 101);
  glVertex2f(-80, 101);
  glEnd();
  glBegin(GL_LINE_STRIP);
  glVertex2f(80, -101);
  glVertex2f(101, -101);
  glVertex2f(101, 101);
  glVertex2f(80, 101);
  glEnd();
}

// A bar from y = 100 upwards, full at half the ship level's cap, coloured by how full the
// whole cap is. inner and outer are the bar's x edges, in the order its quad is wound.
void Bar(float value, int32_t shipLevel, float inner, float outer) {
  const int32_t k = HudBarScale(shipLevel);
  SPACESHIP::ColourScale(value / static_cast<float>(k), BAR_ALPHA);
  const float v = 2.0f * std::min(value, static_cast<float>(k));
  const float top = BAR_BOTTOM - v / (0.25f * static_cast<float>(shipLevel) + 0.75f);
  glBegin(GL_QUADS);
  glVertex2f(inner, top);
  glVertex2f(outer, top);
  glVertex2f(outer, BAR_BOTTOM);
  glVertex2f(inner, BAR_BOTTOM);
  glEnd();
}

}  // namespace

void SPACESHIP::ColourScale(float x, float alpha) {
  float r = 0.0f, g = 0.0f, b = 1.0f;
  if (x <= 0.0f) {
    r = 1.0f, g = 0.0f, b = 0.0f;
  } else if (x <= 0.5f) {
    r = 1.0f, g = 2.0f * x, b = 0.0f;
  } else if (x <= 1.0f) {
    r = 1.0f - 2.0f * (x - 0.5f), g = 1.0f, b = 0.0f;
  } else if (x <= 1.5f) {
    r = 0.0f, g = 1.0f, b = 2.0f * (x - 1.0f);
  } else if (x <= 2.0f) {
    r = 0.0f, g = 1.0f - 2.0f * (x - 1.5f), b = 1.0f;
  }
  glColor4f(r, g, b, alpha);
}

const char* SPACESHIP::PrimaryWeaponName() const {
  if (HasLaser(laserLevel)) {
    std::snprintf(primaryWeaponLabel, sizeof primaryWeaponLabel, PRIMARY_LABEL,
                  static_cast<int>(laserLevel + 1));
  } else if (laserLevel == NO_LASER) {
    std::snprintf(primaryWeaponLabel, sizeof primaryWeaponLabel, "%s", NO_PRIMARY_LABEL);
  }
  return primaryWeaponLabel;
}

const char* SPACESHIP::SecondaryWeaponName() const {
  if (secondaryKind == SECONDARY_TEMPEST)
    std::snprintf(secondaryWeaponLabel, sizeof secondaryWeaponLabel, "%s", TEMPEST_LABEL);
  return secondaryWeaponLabel;
}

void DrawShipHud(SPACESHIP& ship) {
  // The overlay is laid out about the centre of the drawing area, y downwards, in pixels of
  // a screen 600 high.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float scale = HudScale(viewport[3]);
  const float cx = static_cast<float>(viewport[2] / 2) / scale;
  const float cy = static_cast<float>(viewport[3] / 2) / scale;

  glPushAttrib(0xFFFFF);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glDepthMask(GL_TRUE);  // text marks its glyphs in the depth buffer (Text)
  glOrtho(-cx, cx, cy, -cy, 0.0, 10000.0);

  Crosshair();
  LauncherMarker(ship.missileSide != 0);
  BarFrames();

  char text[64];
  Bar(ship.shield, ship.shipLevel, -80.0f, -100.0f);
  glColor4fv(TEXT_COLOUR);
  std::snprintf(text, sizeof text, VALUE_TEXT, static_cast<double>(ship.shield));
  Text(-100, 115, text);
  Text(-100, 145, ship.PrimaryWeaponName());

  Bar(ship.energy, ship.shipLevel, 100.0f, 80.0f);
  glColor4fv(TEXT_COLOUR);
  std::snprintf(text, sizeof text, VALUE_TEXT, static_cast<double>(ship.energy));
  Text(80, 115, text);
  std::snprintf(text, sizeof text, MISSILE_COUNT_TEXT, static_cast<int>(ship.missiles));
  Text(80, 130, text);
  Text(80, 145, ship.SecondaryWeaponName());
  std::snprintf(text, sizeof text, CREDITS_TEXT, static_cast<double>(ship.credits));
  Text(80, -200, text);
  std::snprintf(text, sizeof text, SHIP_LEVEL_TEXT, static_cast<int>(ship.shipLevel));
  Text(-80, -200, text);

  ship.DrawMessages();
  ship.DrawSupplyText();
  if (CurrentLevel) {
    DrawRadar(*CurrentLevel, ship);
    glColor4fv(TEXT_COLOUR);
    std::snprintf(text, sizeof text, ENEMIES_TEXT, EnemiesLeft(*CurrentLevel, ship));
    Text(ENEMY_COUNT_X, ENEMY_COUNT_Y, text);
  }

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

void SPACESHIP::DrawMessages() const {
  // A log read from a level file need not end its lines; none is read past its end.
  char line[SHIP_MESSAGE_SIZE + 1];
  for (int i = 0; i < SHIP_MESSAGE_LINES; ++i) {
    const size_t length = strnlen(messages[i], SHIP_MESSAGE_SIZE);
    std::memcpy(line, messages[i], length);
    line[length] = '\0';
    Text(0, static_cast<float>(15 * i - 350), line);
  }
}

void SPACESHIP::DrawSupplyText() {
  if (!InSupportSegment()) {
    menuState = SUPPLY_CLOSED;
    return;
  }
  switch (menuState) {
    case SUPPLY_CLOSED:
      Text(-100, 180, SUPPLY_HINT[0]);
      Text(-100, 195, SUPPLY_HINT[1]);
      break;
    case SUPPLY_MAIN:
      for (int i = 0; i < 3; ++i) Text(-100, static_cast<float>(180 + 15 * i), SUPPLY_MAIN_PAGE[i]);
      break;
    case SUPPLY_PRIMARY:
    case SUPPLY_SECONDARY:
    case SUPPLY_TACTICAL: {
      const char* const offer = menuState == SUPPLY_PRIMARY     ? LASER_OFFER_TEXT
                                : menuState == SUPPLY_SECONDARY ? MISSILE_OFFER_TEXT
                                                                : REPAIR_OFFER_TEXT;
      const float price = menuState == SUPPLY_PRIMARY     ? LaserUpgradePrice()
                          : menuState == SUPPLY_SECONDARY ? MISSILE_PRICE
                                                          : ShieldRepairPrice();
      char text[64];
      std::snprintf(text, sizeof text, offer, static_cast<double>(price));
      Text(-100, 180, text);
      break;
    }
    default:
      break;
  }
}
