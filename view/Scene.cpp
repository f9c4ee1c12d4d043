/*
 * Issues the geometry of the apparatus, grids and axes, with GL state carrying over from one call
 * to the next. SetFixedState needs a current context and comes before the drawing, which does not
 * itself turn on depth testing or lighting. DrawApparatus sends its boxes through DrawBox and
 * DrawFace, while grids and axes share one line helper.
 */
#include "view/Scene.h"

#include <GL/gl.h>

#include <tuple>
#include <utility>

#include "model/Apparatus.h"

namespace quelmar {

namespace {
constexpr float Grey7 = 0.7f, Grey5 = 0.5f;

void Line(float r, float g, float b, float x0, float y0, float z0, float x1, float y1, float z1) {
  glBegin(GL_LINES);
  glColor3f(r, g, b);
  glVertex3f(x0, y0, z0);
  glVertex3f(x1, y1, z1);
  glEnd();
}

// A grid line: grey, or the axis colour (r, g, b) for the line through the origin.
void GridLine(int i, float r, float g, float b, float x0, float y0, float z0, float x1, float y1, float z1) {
  if (i == 0)
    Line(r, g, b, x0, y0, z0, x1, y1, z1);
  else
    Line(Grey7, Grey7, Grey7, x0, y0, z0, x1, y1, z1);
}
}  // namespace

void DrawFace(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz,
              float dx, float dy, float dz) {
  glVertex3f(ax, ay, az);
  glVertex3f(bx, by, bz);
  glVertex3f(cx, cy, cz);
  glVertex3f(dx, dy, dz);
}

void DrawBox(float x0, float y0, float z0, float dx, float dy, float dz) {
  const float x1 = x0 + dx, y1 = y0 + dy, z1 = z0 + dz;
  glBegin(GL_QUADS);
  // A vertex takes the normal current when it is emitted, so each normal precedes its face.
  // Opposite faces list their corners in the same order and so wind opposite ways seen from
  // outside: with face culling on, three of the six would vanish.
  glNormal3f(-1, 0, 0);
  DrawFace(x0, y0, z1, x0, y1, z1, x0, y1, z0, x0, y0, z0);
  glNormal3f(1, 0, 0);
  DrawFace(x1, y0, z1, x1, y1, z1, x1, y1, z0, x1, y0, z0);
  glNormal3f(0, 0, -1);
  DrawFace(x0, y0, z0, x0, y1, z0, x1, y1, z0, x1, y0, z0);
  glNormal3f(0, 0, 1);
  DrawFace(x0, y0, z1, x0, y1, z1, x1, y1, z1, x1, y0, z1);
  glNormal3f(0, -1, 0);
  DrawFace(x0, y0, z0, x0, y0, z1, x1, y0, z1, x1, y0, z0);
  glNormal3f(0, 1, 0);
  DrawFace(x0, y1, z0, x0, y1, z1, x1, y1, z1, x1, y1, z0);
  glEnd();
}

void DrawPlanes(bool xy, bool yz, bool xz) {
  // The flag in the loop condition skips an unchosen plane. At i = 3 the two lines are y = 3 and x
  // = 3; at i = 0 they take the colours of the x and y axes.
  for (int i = -10; i <= 10 && xy; ++i) {
    const float f = static_cast<float>(i);
    GridLine(i, 1, 0, 0, -10, f, 0, 10, f, 0);
    GridLine(i, 0, 1, 0, f, -10, 0, f, 10, 0);
  }
  for (int i = -10; i <= 10 && yz; ++i) {
    const float f = static_cast<float>(i);
    GridLine(i, 0, 1, 0, 0, -10, f, 0, 10, f);
    GridLine(i, 0, 0, 1, 0, f, -10, 0, f, 10);
  }
  for (int i = -10; i <= 10 && xz; ++i) {
    const float f = static_cast<float>(i);
    GridLine(i, 1, 0, 0, -10, 0, f, 10, 0, f);
    GridLine(i, 0, 0, 1, f, 0, -10, f, 0, 10);
  }
}

void DrawAxes(bool x, bool y, bool z) {
  if (x) Line(1, 0, 0, -100, 0, 0, 100, 0, 0);
  if (y) Line(0, 1, 0, 0, -100, 0, 0, 100, 0);
  if (z) Line(0, 0, 1, 0, 0, -100, 0, 0, 100);
}

void DrawApparatus(float pixelRatio) {
  namespace a = apparatus;
  for (const auto& [box, r, g, b] : {std::tuple{a::LeftFloorPlate, Grey5, Grey5, Grey5},
                                     {a::TopPlate, Grey5, Grey5, Grey5},
                                     {a::Cathode, 0.0f, 0.0f, 1.0f},
                                     {a::Anode, 1.0f, 0.0f, 0.0f}}) {
    glColor3f(r, g, b);
    DrawBox(box.x0, box.y0, box.z0, box.dx, box.dy, box.dz);
  }

  // The posts edge the enclosure from its top down to its floor. They take
  // the last normal DrawBox set, (0, 1, 0), which stays perpendicular to
  // the light: they show dim at every angle.
  const Box& e = a::Enclosure;
  glColor3f(Grey7, Grey7, Grey7);
  glLineWidth(3 * pixelRatio);
  glBegin(GL_LINES);
  // Each pair is the x and z of one vertical edge.
  for (const auto& [x, z] : {std::pair{e.x0, e.z1()}, {e.x0, e.z0}, {e.x1(), e.z1()}, {e.x1(), e.z0}}) {
    glVertex3f(x, e.y1(), z);
    glVertex3f(x, e.y0, z);
  }
  glEnd();
  glLineWidth(0.5f * pixelRatio);
}

void SetFixedState(const float emission[4]) {
  glEnable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // By default glColor then sets the ambient and diffuse material only, so the emission below
  // survives every colour change.
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_POINT_SMOOTH);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
}

}  // namespace quelmar
