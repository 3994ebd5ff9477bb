#include "online/online_config.h"

const char* const kScoreServerHost = TX_SCORE_HOST;
const int kScoreServerPort = TX_SCORE_PORT;
const char* const kWebSiteRoot = TX_WEB_ROOT;
