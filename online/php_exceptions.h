#pragma once

#include <exception>

// The five ways an exchange with the score server fails. Each carries only its fixed message.

class PHPNetException : public std::exception {
 public:
  const char* what() const noexcept override { return "Network failure."; }
};

class PHPNetTimeoutException : public std::exception {
 public:
  const char* what() const noexcept override { return "Server connection timeout."; }
};

class PHPProtocolException : public std::exception {
 public:
  const char* what() const noexcept override { return "Invalid protocol."; }
};

class PHPServersideException : public std::exception {
 public:
  const char* what() const noexcept override { return "Server-side exception."; }
};

class PHPSubmissionRejectedException : public std::exception {
 public:
  const char* what() const noexcept override { return "Server refused submission with notice."; }
};
