/*
 * Copies the renderer's camera vectors into a pose, following EDITCAMERA's field order.
 */
#include "orv/edit/camera.h"

#include "orv/render.h"

EDITCAMERA CameraOf(const GLRENDERINGCONTEXT& renderer) {
  return {renderer.eye, renderer.up, renderer.forward, renderer.right};
}
