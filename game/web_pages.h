#pragma once

// Opens one of the maker's web pages in the browser: 1 the home page, 2 the game's page, 3 the
// online score page of the mode played (after a daily game was sent, that day's table of the
// mode). Full screen is left first so that the browser is not hidden behind the game; any other
// page number opens nothing.
enum WebPage : int {
  kHomePage = 1,
  kGamePage = 2,
  kOnlineScorePage = 3,
};
void openWebPage(int page);
