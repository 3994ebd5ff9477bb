#pragma once

#include <span>

#include "game/catalogue/glyph_sets.h"
#include "game/catalogue/sprite_rect.h"

// The sprite sheet's layout: every source rectangle a screen draws, by role.
namespace sheet {

inline constexpr int kSheetWidth = 2048;
inline constexpr int kSheetHeight = 2048;

// Background: the plain tile and the scrolling pattern. The pattern repeats every 73 pixels both
// ways; the window slides diagonally over it by the scroll phase p (0..72).
inline constexpr SpriteRect kPlainTile{11, 9, 43, 41};
inline constexpr int kPatternPeriod = 73;
inline constexpr SpriteRect kPatternArea{740, 79, 740 + 72 + 73, 79 + 72 + 73};
constexpr SpriteRect patternWindow(int p) {
  return {740 + p, 79 + p, 813 + p, 152 + p};
}

// Title menu.
inline constexpr SpriteRect kMenuPanel{165, 862, 1000, 1439};
inline constexpr SpriteRect kTitleLogo{164, 79, 736, 254};
inline constexpr SpriteRect kMainPagePicture{893, 4, 1380, 363};
inline constexpr SpriteRect kButton{170, 658, 380, 712};
inline constexpr SpriteRect kButtonOpen{384, 658, 594, 712};
inline constexpr SpriteRect kCaptionFrameLeft{170, 658, 270, 712};
inline constexpr SpriteRect kCaptionFrameRight{320, 658, 380, 712};
// The six title labels, in button order: Play, High Scores, How To Play, Options, Credits, Quit.
inline constexpr SpriteRect kTitleLabels[6] = {
    {186, 752, 347, 775}, {174, 783, 366, 806}, {369, 721, 567, 744},
    {201, 717, 329, 743}, {404, 750, 530, 772}, {427, 780, 505, 806},
};
inline constexpr SpriteRect kArrowNext{25, 398, 142, 468};
inline constexpr SpriteRect kArrowPrevious{19, 524, 133, 594};
// The mode captions of the high-score page, modes 1..3.
inline constexpr SpriteRect kModeCaptions[3] = {
    {1555, 809, 1710, 889}, {1345, 820, 1510, 895}, {1755, 804, 1940, 895}};
// The How To Play animation, frames 1..4.
inline constexpr SpriteRect kHelpFrames[4] = {
    {9, 1139, 151, 1276}, {9, 1289, 151, 1426}, {9, 1444, 151, 1579}, {9, 1603, 151, 1738}};

// Options panel and the dialogs. The panel also frames the level-end, name-entry and online
// screens; its borders lie within the outer 20..104 pixels so it can be cut into pieces.
inline constexpr SpriteRect kDialogPanel{1475, 485, 1979, 732};
inline constexpr SpriteRect kOptionsHeading{1327, 1481, 1892, 1589};
inline constexpr SpriteRect kSpeakerIcon{1021, 539, 1062, 581};
inline constexpr SpriteRect kLabelClose{313, 624, 364, 651};
inline constexpr SpriteRect kLabelResume{178, 624, 304, 651};
inline constexpr SpriteRect kLabelQuitGame{178, 593, 353, 620};
inline constexpr SpriteRect kLabelYes{396, 627, 455, 652};
inline constexpr SpriteRect kLabelNo{495, 627, 542, 652};

// Hover sparkles and the pointer (hot spot at the top-left corner).
inline constexpr SpriteRect kStar{778, 238, 792, 252};
inline constexpr SpriteRect kPointer{52, 203, 122, 285};

// Mode select. The strip artwork spans x 1004..1987, y 932..1033; its rows 950..1011 are the
// same all the way down and its columns between the rounded ends the same all the way across,
// so the strips, the bottom panel and the ornaments can be cut from it anywhere.
inline constexpr SpriteRect kStripArtwork{1004, 932, 1987, 1033};
inline constexpr SpriteRect kStripTop{1005, 932, 1987, 987};
inline constexpr SpriteRect kStripMiddle{1005, 955, 1987, 1010};
inline constexpr SpriteRect kStripShort{1005, 955, 1987, 979};
inline constexpr SpriteRect kStripBottom{1005, 980, 1987, 1033};
// The seven strips that unfold into the mode-select frame: rows of the strip artwork.
inline constexpr SpriteRect kSlideStrips[7] = {{1005, 932, 1987, 1000}, {1005, 950, 1987, 1010},
                                               {1005, 950, 1987, 1010}, {1005, 950, 1987, 1010},
                                               {1005, 950, 1987, 1010}, {1005, 950, 1987, 1010},
                                               {1005, 980, 1987, 1033}};
inline constexpr SpriteRect kModePanels[3] = {
    {171, 380, 365, 575}, {369, 380, 684, 575}, {692, 378, 978, 574}};
// The mode titles, shared by the mode-select, high-score and online screens.
inline constexpr SpriteRect kModeTitles[3] = {
    {1390, 124, 1630, 253}, {1670, 117, 1929, 238}, {1400, 263, 1690, 411}};
inline constexpr SpriteRect kModeCaptionPlay{1006, 750, 1114, 786};
inline constexpr SpriteRect kModeSelectPicture{1139, 510, 1412, 757};
inline constexpr SpriteRect kBackBar{166, 1532, 1507, 1651};
// The back bar is drawn at x 60 on a 1024-pixel screen: only this part of it is ever seen.
inline constexpr SpriteRect kBackBarSeen{166, 1532, 166 + 964, 1651};
inline constexpr SpriteRect kPanelHighlight{747, 741, 963, 813};
// The daily challenge's switch, off and on (the game writes the day's date in its window,
// kDailyDateBand of the picture), and the calendar badge beside each mode's caption while it is
// on.
inline constexpr SpriteRect kDailySwitchOff{1004, 1088, 1128, 1274};
inline constexpr SpriteRect kDailySwitchOn{1140, 1088, 1264, 1274};
inline constexpr SpriteRect kDailyBadge{1280, 1088, 1322, 1130};
// The date's window on the switch, relative to its top-left corner.
inline constexpr SpriteRect kDailyDateBand{10, 74, 114, 104};

// Play screen.
inline constexpr SpriteRect kOptionsTab{43, 815, 82, 1103};
inline constexpr SpriteRect kBottomPanel{1004, 935, 1981, 1027};
inline constexpr SpriteRect kUndoButton{1732, 284, 1912, 361};
// Six block pictures a mode, looked up by (mode - 1) * 6 + (colour - 1).
inline constexpr SpriteRect kBlocks[18] = {
    {163, 264, 222, 322},   {225, 264, 284, 322},   {287, 264, 346, 322},   {350, 264, 407, 322},
    {412, 264, 470, 322},   {473, 264, 532, 322},   {175, 1880, 234, 1938}, {237, 1880, 296, 1938},
    {299, 1880, 358, 1938}, {361, 1880, 420, 1938}, {423, 1880, 482, 1938}, {485, 1880, 544, 1938},
    {175, 1950, 234, 2008}, {237, 1950, 296, 2008}, {299, 1950, 358, 2008}, {361, 1950, 420, 2008},
    {423, 1950, 482, 2008}, {485, 1950, 544, 2008},
};
constexpr const SpriteRect& blockRect(int mode, int colour) {
  return kBlocks[(mode - 1) * 6 + (colour - 1)];
}

// Level end, game over and name entry.
inline constexpr SpriteRect kLevelClearHeading{1639, 1131, 1991, 1241};
inline constexpr SpriteRect kLevelClearCaption{328, 820, 558, 851};
inline constexpr SpriteRect kGameOverPicture{1503, 3, 1948, 110};
inline constexpr SpriteRect kGameOverCaption{1580, 439, 1799, 469};
inline constexpr SpriteRect kNameEntryHeading{1551, 1243, 1993, 1354};

// High-score and online screens.
inline constexpr SpriteRect kHighScoreHeading{1433, 1359, 1879, 1464};
inline constexpr SpriteRect kOrnamentLeft{1004, 936, 1204, 1033};
inline constexpr SpriteRect kOrnamentRight{1883, 936, 1983, 1033};
inline constexpr SpriteRect kOnlineBanner{1222, 1594, 1936, 1714};
inline constexpr SpriteRect kWebPageButton{1820, 1720, 1984, 1870};
// The online frame: eight cuts of the dialog panel, in drawing order (see the online screen).
inline constexpr SpriteRect kOnlineFrame[8] = {
    {1475, 485, 1875, 705}, {1579, 485, 1979, 705}, {1475, 505, 1875, 705}, {1579, 505, 1979, 705},
    {1475, 505, 1875, 605}, {1579, 505, 1979, 605}, {1475, 505, 1875, 732}, {1579, 505, 1979, 732},
};

// One catalogued rectangle: its role, where it is on the sheet, and the artwork it is cut from.
// Rectangles cut from one artwork share `artwork`; `seen` is the part a screen ever shows
// (the whole rectangle except for the back bar).
struct CatalogueEntry {
  const char* name;
  SpriteRect rect;
  const char* artwork;
  SpriteRect seen;
};

// Every rectangle above (glyphs included), each once.
std::span<const CatalogueEntry> catalogue();

}  // namespace sheet
