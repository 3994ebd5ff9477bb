#pragma once

#include "server/http_exchange.h"

class FloodGuard;
class ScoreStore;

// What the score server answers, apart from how the bytes travel: the game's POST to
// /backend/backend.php with a "data=" form body, and the three web pages. Anything else gets an
// HTTP error (404 for another path, 405 for another method, 413 for an oversized body, 400 for
// a body that fails a check, 429 for an address over its submission limit, 500 when the
// store fails, 503 while it cannot be reached). GET /health says whether the store answers.
// Safe to call from several threads.
class RequestHandler {
 public:
  // `flood` may be null: no submission limit.
  RequestHandler(ScoreStore& store, FloodGuard* flood) : store_(store), flood_(flood) {}

  HttpReply handle(const HttpRequest& request);

 private:
  HttpReply route(const HttpRequest& request);
  HttpReply submit(const HttpRequest& request);

  ScoreStore& store_;
  FloodGuard* flood_;
};

// Largest request body accepted; a real submission is far smaller.
inline constexpr size_t kMaxRequestBody = 1024;
