#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "gl_context.h"
#include "orv/trimesh.h"
#include "test_support.h"

namespace {

// A quad wound as LightWave winds it, visible from the side that u x v points to: clockwise
// from there in LightWave's left-handed axes, so its right-hand-rule normal is along u x v.
void AddQuad(TRIMESH& mesh, VECTOR3D centre, VECTOR3D u, VECTOR3D v, int surface) {
  int first = 0;
  while (mesh.meshVertices[first]) ++first;
  for (const VECTOR3D& p : {centre - u - v, centre + u - v, centre + u + v, centre - u + v})
    mesh.AddVertex(p.x, p.y, p.z);
  TRIANGLE t;
  t.surface = surface;
  for (const int k : {2, 3}) {
    t.vertexIndex[0] = first;
    t.vertexIndex[1] = first + k - 1;
    t.vertexIndex[2] = first + k;
    mesh.AddTriangle(t);
  }
}

void AddCube(TRIMESH& mesh, VECTOR3D centre, float h, int surface) {
  const VECTOR3D x{h, 0, 0}, y{0, h, 0}, z{0, 0, h};
  AddQuad(mesh, centre + x, y, z, surface);
  AddQuad(mesh, centre - x, z, y, surface);
  AddQuad(mesh, centre + y, z, x, surface);
  AddQuad(mesh, centre - y, x, z, surface);
  AddQuad(mesh, centre + z, x, y, surface);
  AddQuad(mesh, centre - z, y, x, surface);
}

// Each face in its own surface: +x 0, -x 1, +y 2, -y 3, +z 4, -z 5.
void AddColouredCube(TRIMESH& mesh, float h) {
  const VECTOR3D x{h, 0, 0}, y{0, h, 0}, z{0, 0, h};
  AddQuad(mesh, x, y, z, 0);
  AddQuad(mesh, -x, z, y, 1);
  AddQuad(mesh, y, z, x, 2);
  AddQuad(mesh, -y, x, z, 3);
  AddQuad(mesh, z, x, y, 4);
  AddQuad(mesh, -z, y, x, 5);
}

void SetColour(TRIMESH& mesh, int surface, MESHCOLOUR c) {
  delete mesh.surfaceColours[surface];
  mesh.surfaceColours[surface] = new MESHCOLOUR(c);
}

// The state the game's renderer keeps for every frame, and a camera at z = 10 looking
// down the z axis, one unit about 5.5 pixels at the origin.
void SetUpView() {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, 1.0, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

class MeshDrawTest : public ::testing::Test {
 protected:
  MeshDrawTest() : gl_(64, 64) { SetUpView(); }
  void Clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void Draw(TRIMESH& mesh, VECTOR3D z = {0, 0, 1}, VECTOR3D y = {0, 1, 0}, VECTOR3D x = {1, 0, 0},
            VECTOR3D ambient = {1, 1, 1}, VECTOR3D position = {0, 0, 0}) {
    mesh.DrawMesh(kEye, kForward, kUp, position, z, y, x, ambient.x, ambient.y, ambient.z);
  }
  static bool Lit(RGB8 p) { return p.r + p.g + p.b > 30; }

  static constexpr VECTOR3D kEye{0, 0, 10}, kForward{0, 0, -1}, kUp{0, 1, 0};
  TestGLContext gl_;
};

void ExpectColour(RGB8 p, int r, int g, int b, const char* what) {
  EXPECT_NEAR(p.r, r, 2) << what;
  EXPECT_NEAR(p.g, g, 2) << what;
  EXPECT_NEAR(p.b, b, 2) << what;
}

TEST_F(MeshDrawTest, SurfaceColoursTimesTheAmbientColour) {
  TRIMESH mesh(nullptr, 1.0f);
  AddQuad(mesh, {1.75f, 0, 0}, {1.25f, 0, 0}, {0, 1, 0}, 0);   // right: orange
  AddQuad(mesh, {-1.75f, 0, 0}, {1.25f, 0, 0}, {0, 1, 0}, 5);  // left: no colour
  AddQuad(mesh, {0, 3, 0}, {0, 1, 0}, {1, 0, 0}, 0);           // top: wound away from the camera
  SetColour(mesh, 0, {1.0f, 0.6f, 0.2f});

  struct Case {
    VECTOR3D ambient;
    int orange[3];
    int white;
  };
  const Case cases[] = {
      {{1, 1, 1}, {255, 153, 51}, 255},
      {{0.5f, 0.5f, 0.5f}, {128, 77, 26}, 128},
      {{0, 0, 0}, {0, 0, 0}, 0},
      {{1, 0, 0.5f}, {255, 0, 26}, -1},
  };
  for (const Case& c : cases) {
    Clear();
    mesh.listDirty = 1;  // recorded afresh, so that the ambient colour is seen to stay outside the list
    Draw(mesh, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, c.ambient);
    ExpectColour(gl_.Pixel(42, 32), c.orange[0], c.orange[1], c.orange[2], "coloured surface");
    if (c.white >= 0) ExpectColour(gl_.Pixel(21, 32), c.white, c.white, c.white, "surface without colour");
    ExpectColour(gl_.Pixel(32, 15), 0, 0, 0, "back face");
  }
  ExpectColour(gl_.Pixel(21, 32), 255, 0, 128, "surface without colour, tinted");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshDrawTest, ACubeWoundAsLightWaveWindsItShowsItsOutsideInEveryFrame) {
  TRIMESH cube(nullptr, 1.0f);
  AddColouredCube(cube, 1.0f);
  const MESHCOLOUR colours[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  for (int i = 0; i < 6; ++i) SetColour(cube, i, colours[i]);
  // The camera looks down -z from z = 10; which face of the model is nearest depends on the
  // frame. Seen inside out, the camera would see the far face instead.
  struct Case {
    const char* what;
    VECTOR3D z, y, x;
    int nearFace;
  };
  const Case cases[] = {
      {"a thing's frame (model +z forward, mirroring)", {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, 5},
      {"the same thing turned to face the camera", {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, 4},
      {"a dropped item's frame (right, up, forward)", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0},
      {"identity (not mirroring)", {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, 4},
      {"rolled, not mirroring", {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, 4},
  };
  for (const Case& c : cases) {
    Clear();
    Draw(cube, c.z, c.y, c.x);
    const MESHCOLOUR& expected = colours[c.nearFace];
    ExpectColour(gl_.Pixel(32, 32), static_cast<int>(expected.red * 255),
                 static_cast<int>(expected.green * 255), static_cast<int>(expected.blue * 255), c.what);
  }
}

TEST_F(MeshDrawTest, OrientationVectorsAreTheModelAxesAboutThePosition) {
  TRIMESH alongX(nullptr, 1.0f), alongZ(nullptr, 1.0f);
  AddCube(alongX, {2.5f, 0, 0}, 0.5f, 0);
  AddCube(alongZ, {0, 0, 2.5f}, 0.5f, 0);
  struct Case {
    const char* what;
    TRIMESH* mesh;
    VECTOR3D z, y, x, position;
    int px, py;  // where the cube shows
  };
  const Case cases[] = {
      {"identity", &alongX, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, 46, 32},
      {"x axis up", &alongX, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 32, 18},
      {"z axis right", &alongZ, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 0}, 46, 32},
      {"z axis down", &alongZ, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, 32, 46},
      {"moved left", &alongZ, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {-5, 0, 0}, 18, 32},
  };
  for (const Case& c : cases) {
    Clear();
    Draw(*c.mesh, c.z, c.y, c.x, {1, 1, 1}, c.position);
    EXPECT_TRUE(Lit(gl_.Pixel(c.px, c.py))) << c.what;
    int lit = 0;
    for (const auto& [x, y] : {std::pair{46, 32}, std::pair{32, 18}, std::pair{32, 46}, std::pair{18, 32}})
      lit += Lit(gl_.Pixel(x, y));
    EXPECT_EQ(lit, 1) << c.what;
  }
}

TEST_F(MeshDrawTest, TheListIsReplayedUntilMarkedDirtyAndKeepsItsName) {
  TRIMESH mesh(nullptr, 1.0f);
  AddQuad(mesh, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, 0);
  SetColour(mesh, 0, {0, 1, 0});
  Draw(mesh);
  ASSERT_TRUE(mesh.listAllocated);
  EXPECT_FALSE(mesh.listDirty);
  const int name = mesh.meshList;
  EXPECT_GE(name, 1);
  EXPECT_LT(name, MESH_LIST_LIMIT);

  SetColour(mesh, 0, {0, 0, 1});
  Clear();
  Draw(mesh);
  ExpectColour(gl_.Pixel(32, 32), 0, 255, 0, "replayed list");
  mesh.listDirty = 1;
  Clear();
  Draw(mesh);
  ExpectColour(gl_.Pixel(32, 32), 0, 0, 255, "recorded again");
  EXPECT_EQ(mesh.meshList, name);

  // A second mesh takes the next free name.
  TRIMESH other(nullptr, 1.0f);
  AddQuad(other, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0);
  Draw(other);
  EXPECT_NE(other.meshList, name);
  EXPECT_TRUE(glIsList(static_cast<GLuint>(other.meshList)));
}

// A model outlives the window it was first drawn in (the models are the program's, the
// contexts come and go): the next context, whose names mean something else, gets a list
// of its own.
TEST(MeshDraw, ANewContextRecordsItsOwnList) {
  TRIMESH mesh(nullptr, 1.0f);
  AddQuad(mesh, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, 0);
  SetColour(mesh, 0, {0, 1, 0});
  for (const char* round : {"first context", "second context"}) {
    TestGLContext gl(64, 64);
    SetUpView();
    if (mesh.listAllocated) {
      glNewList(static_cast<GLuint>(mesh.meshList), GL_COMPILE);
      glEndList();
    }
    mesh.DrawMesh({0, 0, 10}, {0, 0, -1}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, 1, 1, 1);
    ExpectColour(gl.Pixel(32, 32), 0, 255, 0, round);
  }
}

TEST_F(MeshDrawTest, LeavesTheFramesMatricesAndStateAsTheyWere) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1, 2, 3);
  GLfloat projectionBefore[16], modelviewBefore[16], projectionAfter[16], modelviewAfter[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelviewBefore);

  TRIMESH mesh(nullptr, 1.0f);
  AddCube(mesh, {0, 0, 0}, 1, 0);
  Draw(mesh);

  glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(projectionAfter[i], projectionBefore[i]) << i;
    EXPECT_EQ(modelviewAfter[i], modelviewBefore[i]) << i;
  }
  GLint mode, cull;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glGetIntegerv(GL_CULL_FACE_MODE, &cull);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_EQ(cull, GL_BACK);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

TEST_F(MeshDrawTest, WithoutAFreeListNameTheMeshIsStillDrawnAndTheErrorReportedOnce) {
  for (GLuint n = 1; n < MESH_LIST_LIMIT; ++n) {
    glNewList(n, GL_COMPILE);
    glEndList();
  }
  TRIMESH mesh(nullptr, 1.0f);
  AddQuad(mesh, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, 0);
  SetColour(mesh, 0, {1, 0, 0});
  MessageCapture messages;
  for (int frame = 0; frame < 3; ++frame) {
    Clear();
    Draw(mesh);
    ExpectColour(gl_.Pixel(32, 32), 255, 0, 0, "drawn without a list");
  }
  EXPECT_FALSE(mesh.listAllocated);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_NE(messages.messages()[0].text.find("glGetError()==GL_NO_ERROR"), std::string::npos);
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

namespace {

// Pickups pass their frame as right, up, forward: a mirror image of the model. Their
// visible sides must still be the ones drawn.
TEST_F(MeshDrawTest, AMirroringFrameStillShowsTheVisibleSides) {
  TRIMESH mesh(nullptr, 1.0f);
  const VECTOR3D x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  AddQuad(mesh, z, x, y, 0);   // +z side: red
  AddQuad(mesh, -z, y, x, 1);  // -z side: blue
  AddQuad(mesh, x, y, z, 2);
  AddQuad(mesh, -x, z, y, 3);
  AddQuad(mesh, y, z, x, 2);
  AddQuad(mesh, -y, x, z, 2);
  SetColour(mesh, 0, {1, 0, 0});
  SetColour(mesh, 1, {0, 0, 1});
  SetColour(mesh, 2, {0, 1, 0});
  SetColour(mesh, 3, {1, 1, 0});

  Draw(mesh, z, y, x);
  ExpectColour(gl_.Pixel(32, 32), 255, 0, 0, "turned frame: the +z side faces the camera");
  Clear();
  Draw(mesh, -z, y, x);
  ExpectColour(gl_.Pixel(32, 32), 0, 0, 255, "mirrored frame: the -z side faces the camera");
  Clear();
  const VECTOR3D thingRight = x, thingUp = y, thingForward = z;
  Draw(mesh, thingRight, thingUp, thingForward);  // model x along forward: its +x side faces the camera
  ExpectColour(gl_.Pixel(32, 32), 0, 255, 0, "pickup order");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
