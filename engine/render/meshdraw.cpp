// The drawing half of TRIMESH: its display list in the current context, and the draw.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

#include "orv/glsurface.h"
#include "orv/services.h"
#include "orv/trimesh.h"

void TRIMESH::DrawMesh(const VECTOR3D& eye, const VECTOR3D& viewForward, const VECTOR3D& viewUp,
                       VECTOR3D position, VECTOR3D zAxis, VECTOR3D yAxis, VECTOR3D xAxis, float ambientRed,
                       float ambientGreen, float ambientBlue) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();

  glLoadIdentity();
  const VECTOR3D centre = eye + viewForward;
  gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, viewUp.x, viewUp.y, viewUp.z);
  glTranslatef(position.x, position.y, position.z);
  const GLfloat orientation[16] = {xAxis.x, xAxis.y, xAxis.z, 0.0f, yAxis.x, yAxis.y, yAxis.z, 0.0f,
                                   zAxis.x, zAxis.y, zAxis.z, 0.0f, 0.0f,    0.0f,    0.0f,    1.0f};
  glMultMatrixf(orientation);

  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT);
  // Triangles keep the LightWave winding, clockwise from their visible side in LightWave's
  // left-handed axes. The things' frames map the model's +z to forward, a mirroring that
  // shows those triangles clockwise on screen, so the counter-clockwise (OpenGL front) ones
  // are the hidden sides. A frame that does not mirror (an item placed with the editor's
  // camera frame) shows every winding the other way round, and there the back ones are.
  const bool mirrored = Dot(Cross(xAxis, yAxis), zAxis) < 0.0f;
  glCullFace(mirrored ? GL_FRONT : GL_BACK);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  const GLfloat ambient[4] = {ambientRed, ambientGreen, ambientBlue, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);

  if (!listAllocated || listDirty || listContext_ != CurrentGLContextId()) {
    RecordList();
    CheckGLError("recording");
    listDirty = 0;
  } else {
    glCallList(static_cast<GLuint>(meshList));
    CheckGLError("drawing");
  }

  glPopAttrib();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

void TRIMESH::RecordList() {
  // A list of another context is no name here: this one gets its own.
  const uint32_t context = CurrentGLContextId();
  if (context != listContext_) listAllocated = 0;
  listContext_ = context;
  if (!listAllocated) {
    // Without a free name the mesh is still drawn, list-less, and the next draw tries again.
    for (GLuint n = 1; n < MESH_LIST_LIMIT; ++n) {
      if (glIsList(n)) continue;
      meshList = static_cast<int32_t>(n);
      listAllocated = 1;
      break;
    }
  }
  glNewList(static_cast<GLuint>(meshList), GL_COMPILE_AND_EXECUTE);
  glDisable(GL_TEXTURE_2D);
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < MAX_MESH_TRIANGLES; ++i) {
    const TRIANGLE* t = meshTriangles[i];
    if (!t) continue;
    const bool coloured = t->surface >= 0 && t->surface < MAX_MESH_SURFACES && surfaceColours[t->surface];
    const MESHCOLOUR c = coloured ? *surfaceColours[t->surface] : MESHCOLOUR{1.0f, 1.0f, 1.0f};
    glNormal3f(t->normal[0], t->normal[1], t->normal[2]);
    glColor3f(c.red, c.green, c.blue);
    for (const int32_t index : t->vertexIndex) {
      const VECTOR3D& v = *meshVertices[index];
      glVertex3f(v.x, v.y, v.z);
    }
  }
  glEnd();
  glEndList();
}

// An OpenGL error is reported once per mesh and drawing goes on.
void TRIMESH::CheckGLError(const char* during) {
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR || glErrorReported_) return;
  glErrorReported_ = true;
  char text[700];
  std::snprintf(text, sizeof text, "glGetError()==GL_NO_ERROR failed while %s mesh %s (error 0x%04X)", during,
                fileName[0] ? fileName : "(unnamed)", error);
  ShowMessage(text, "DrawMesh", MB_ICONWARNING);
}
