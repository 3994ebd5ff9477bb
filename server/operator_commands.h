#pragma once

#include <cstdio>

// The operator's commands of tessellix-scored, run on a store instead of serving it:
//   list [--mode N] [--top N | --all]            the rows of a mode (or of each), best first
//   remove ID...                                 removes rows by id
//   ban [--name NAME] [--address ADDRESS[/BITS]]...   refuses a sender's later submissions;
//                                                     with neither, lists the bans
//   unban [--name NAME] [--address ADDRESS[/BITS]]...
//   reverify [--mode N] [--remove] [--remove-unrecorded]   replays every stored record
// each with --store STORE (or --db FILE), --redis-credentials FILE, and --json for
// machine-readable output.

// True when `word` names one of the commands.
bool isOperatorCommand(const char* word);

// Runs the command in argv[0] with its options; returns the exit status (0 done, 1 the store
// failed, 2 a bad command line). Output goes to `out`, problems to `err`.
int runOperatorCommand(int argc, char** argv, std::FILE* out, std::FILE* err);

// The commands' part of the help text.
extern const char* const kOperatorCommandsHelp;
