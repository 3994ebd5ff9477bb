#pragma once

#include <SDL.h>

// The window's side of the input state: the events it takes from SDL's queue reach the sampled
// state through here.

// Records a key, mouse button or pointer event (others are ignored).
void recordInputEvent(const SDL_Event& event);

// The window's event loop: takes every queued event and handles it, handing the input events to
// recordInputEvent. The input layer runs it when it takes a sample or waits for a key, so that
// the sample holds every event that arrived before it. Without one, the input layer takes only
// the input events from the queue. `owner` is passed back to `deliver`. A delivery already in
// place stays (a second, short-lived window does not take the input from the first).
void setEventDelivery(void (*deliver)(void* owner), void* owner);
// Removes the delivery if `owner` installed it.
void clearEventDelivery(void* owner);
