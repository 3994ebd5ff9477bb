#include "media/picture/frame_record.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <GL/gl.h>

#include "media/picture/frame_damage.h"
#include "media/picture/frame_layout.h"

namespace {

struct FrameRecord {
  std::vector<DrawCommand> pending;  // this frame's commands in order
  size_t run = 0;                    // how many of them already went to OpenGL
  bool ranPixels = false;            // and whether any of those drew
  std::vector<DrawCommand> shown;    // the frame last presented
  bool changed = true;               // the next flip draws in full whatever the lists say
  bool covered = false;              // this frame overwrites every pixel before it blends
  bool flushing = false;
  bool clipUsed = false;  // the frame clips some drawing: its replay must not clip it anew
  bool drawInPart = true;
  // The state the window set, as the commands recorded so far leave it.
  bool plainView = false;
  bool clipOn = false;
  int clip[4] = {0, 0, 0, 0};
};

ScreenRect boundsOf(const DrawCommand& command) {
  return {command.bounds[0], command.bounds[1], command.bounds[2], command.bounds[3]};
}

// The command's opaque rectangle `i` (0 or 1); empty (x2 <= x1) when it paints nothing opaque
// there.
ScreenRect opaqueOf(const DrawCommand& command, int i) {
  const int16_t* r = command.opaque[i];
  return {r[0], r[1], r[2], r[3]};
}

FrameRecord& record() {
  static FrameRecord* frame = new FrameRecord();  // left for the process: pictures outlive main
  return *frame;
}

bool clipCoversFrame(const FrameRecord& frame) {
  return !frame.clipOn || (frame.clip[0] <= 0 && frame.clip[1] <= 0 &&
                           frame.clip[2] >= frameWidth() && frame.clip[3] >= frameHeight());
}

// Runs the command at `i` and those it draws together with it; how many that was.
size_t runCommandAt(const std::vector<DrawCommand>& commands, size_t i) {
  const DrawCommand* command = &commands[i];
  return command->run != nullptr ? std::max<size_t>(1, command->run(command, commands.size() - i))
                                 : 1;
}

// Each frame's list opens with the state it starts from, so that two lists compare equal only
// when they also start from the same view and clip.
void openFrame(FrameRecord& frame) {
  frame.clipUsed = frame.clipOn;
  DrawCommand start;
  start.kind = 255;
  start.drawsPixels = false;
  start.flags = static_cast<uint8_t>((frame.plainView ? 1 : 0) | (frame.clipOn ? 2 : 0));
  start.args.clip = {static_cast<float>(frame.clip[0]), static_cast<float>(frame.clip[1]),
                     static_cast<float>(frame.clip[2]), static_cast<float>(frame.clip[3])};
  frame.pending.push_back(start);
}

// The command just recorded hides everything the frame drew before it: drawing not yet run is
// dropped (what only sets state stays), so hidden pixels cost nothing and are not compared.
void coverFrame(FrameRecord& frame) {
  frame.covered = true;
  if (frame.pending.size() < 2) return;
  const auto first =
      frame.pending.begin() + static_cast<std::ptrdiff_t>(std::max<size_t>(frame.run, 1));
  const auto last = frame.pending.end() - 1;
  if (first >= last) return;
  frame.pending.erase(std::remove_if(first, last,
                                     [](const DrawCommand& command) {
                                       return command.drawsPixels && !command.setsState;
                                     }),
                      last);
}

}  // namespace

bool DrawCommand::operator==(const DrawCommand& other) const {
  return run == other.run && owner == other.owner && kind == other.kind && flags == other.flags &&
         drawsPixels == other.drawsPixels && setsState == other.setsState &&
         blendSrc == other.blendSrc && blendDst == other.blendDst &&
         std::memcmp(&args, &other.args, sizeof args) == 0 &&
         std::memcmp(&modulation, &other.modulation, sizeof modulation) == 0;
}

void recordDrawCommand(const DrawCommand& command) {
  FrameRecord& frame = record();
  if (frame.pending.empty()) openFrame(frame);
  frame.pending.push_back(command);
  DrawCommand& added = frame.pending.back();
  if (!frame.plainView) {
    // Moved, turned or zoomed by the view: the drawer's screen rectangles do not hold.
    added.bounded = false;
    for (int16_t* opaque : added.opaque) opaque[2] = opaque[0];
  }
  const ScreenRect opaque = opaqueOf(added, 0);
  if (clipCoversFrame(frame) && opaque.x1 <= 0 && opaque.y1 <= 0 && opaque.x2 >= frameWidth() &&
      opaque.y2 >= frameHeight()) {
    coverFrame(frame);
  }
}

void flushFrameDrawing() {
  FrameRecord& frame = record();
  if (frame.flushing) return;
  frame.flushing = true;
  while (frame.run < frame.pending.size()) {
    frame.ranPixels = frame.ranPixels || frame.pending[frame.run].drawsPixels;
    frame.run += runCommandAt(frame.pending, frame.run);
  }
  frame.flushing = false;
}

void markFrameChanged() {
  record().changed = true;
}

void noteFrameView(bool plain) {
  record().plainView = plain;
}

void noteFrameClip(bool on, int x1, int y1, int x2, int y2) {
  FrameRecord& frame = record();
  frame.clipOn = on;
  frame.clipUsed = frame.clipUsed || on;
  frame.clip[0] = x1, frame.clip[1] = y1, frame.clip[2] = x2, frame.clip[3] = y2;
}

void noteFrameClear() {
  FrameRecord& frame = record();
  if (clipCoversFrame(frame)) coverFrame(frame);
}

namespace {

// Where the new frame differs from the one on screen, or false when that cannot be told (a
// changed command without bounds, a different number of commands, a clipped frame).
bool findDamage(const FrameRecord& frame, FrameDamage& damage) {
  if (frame.clipUsed || frame.pending.size() != frame.shown.size()) return false;
  for (size_t i = frame.pending.size(); i-- > 0;) {
    const DrawCommand& now = frame.pending[i];
    const DrawCommand& before = frame.shown[i];
    if (!(now == before)) {
      if (!now.bounded || !before.bounded) return false;
      damage.markChanged(boundsOf(now));
      damage.markChanged(boundsOf(before));
    }
    if (now.bounded) {
      damage.hide(opaqueOf(now, 0));
      damage.hide(opaqueOf(now, 1));
    }
  }
  return true;
}

void runAll(const std::vector<DrawCommand>& commands) {
  for (size_t i = 0; i < commands.size();) i += runCommandAt(commands, i);
}

bool overlaps(const DrawCommand& command, const ScreenRect& rect) {
  return command.bounds[0] < rect.x2 && rect.x1 < command.bounds[2] &&
         command.bounds[1] < rect.y2 && rect.y1 < command.bounds[3];
}

// A rectangle's drawing in two parts: its bottom layer, when the first command that draws copies
// pixels into the frame (with the commands before it, which draw nothing), and the rest (with
// those commands again). All of it is the rest when the first drawing command draws, or also
// sets state for the ones after it.
struct LayeredDrawing {
  std::vector<DrawCommand> bottom, rest;
};

LayeredDrawing splitBottomLayer(std::vector<DrawCommand> reaching) {
  LayeredDrawing drawing;
  const auto first = std::find_if(reaching.begin(), reaching.end(),
                                  [](const DrawCommand& command) { return command.drawsPixels; });
  if (first == reaching.end() || !first->copiesPixels || first->setsState) {
    drawing.rest = std::move(reaching);
    return drawing;
  }
  drawing.bottom.assign(reaching.begin(), first + 1);
  drawing.rest.assign(reaching.begin(), first);
  drawing.rest.insert(drawing.rest.end(), first + 1, reaching.end());
  return drawing;
}

// For each rectangle, the list's drawing that can reach it (with every command that sets state
// or has no bounds), cut to it. The rectangles do not overlap and each keeps its own order, so
// the bottom layer copied into every rectangle (the background laid as tiles) goes first and
// the rest is drawn after: the renderer then need not finish drawing in one rectangle before it
// copies into the next, and runs all the drawing at once.
void drawWithin(FrameRecord& frame, const std::vector<ScreenRect>& rects) {
  std::vector<LayeredDrawing> drawings;
  for (const ScreenRect& rect : rects) {
    std::vector<DrawCommand> reaching;
    for (const DrawCommand& command : frame.pending) {
      if (!command.bounded || command.setsState || overlaps(command, rect)) {
        reaching.push_back(command);
      }
    }
    drawings.push_back(splitBottomLayer(std::move(reaching)));
  }
  auto cutTo = [](const ScreenRect& rect) {
    glScissor(rect.x1, frameRowOf(rect.y1, rect.y2 - rect.y1), rect.x2 - rect.x1,
              rect.y2 - rect.y1);
  };
  frame.flushing = true;
  glEnable(GL_SCISSOR_TEST);
  for (size_t r = 0; r < rects.size(); ++r) {
    cutTo(rects[r]);
    runAll(drawings[r].bottom);
  }
  for (size_t r = 0; r < rects.size(); ++r) {
    cutTo(rects[r]);
    runAll(drawings[r].rest);
  }
  glDisable(GL_SCISSOR_TEST);
  frame.flushing = false;
  frame.run = frame.pending.size();
}

}  // namespace

void setDrawingInPart(bool on) {
  record().drawInPart = on;
}

FrameDrawing finishFrameDrawing() {
  FrameRecord& frame = record();
  // A frame that does not overwrite every pixel draws over what the last one left, so drawing
  // it again would not leave the screen as it is: only covered frames can be skipped or drawn
  // in part. Nor can a frame part of which a read already drew (setting the view draws nothing).
  FrameDrawing outcome = FrameDrawing::InFull;
  if (!frame.changed && !frame.ranPixels && frame.covered) {
    if (frame.pending == frame.shown) {
      outcome = FrameDrawing::Unchanged;
    } else if (frame.drawInPart) {
      // Over most of the screen, one whole drawing costs less than several cut ones.
      FrameDamage damage(frameWidth(), frameHeight());
      if (findDamage(frame, damage) && damage.changedShare() < 0.7) {
        // Changes that nothing shows (all under unchanged opaque drawing) leave the frame as is.
        if (damage.changedShare() == 0.0) {
          outcome = FrameDrawing::Unchanged;
        } else {
          drawWithin(frame, damage.rects());
          outcome = FrameDrawing::InPart;
        }
      }
    }
  }
  if (outcome == FrameDrawing::InFull) flushFrameDrawing();
  frame.shown.swap(frame.pending);
  frame.pending.clear();
  frame.run = 0;
  frame.ranPixels = false;
  frame.changed = false;
  frame.covered = false;
  return outcome;
}
