// The product's name and version as the program shows them in its title,
// the first catalogue entry and the welcome page.
#pragma once

#include <string>

namespace orb {

inline constexpr const char* kMakerName = "Corvanta";
inline constexpr const char* kProductName = "Statistics";
inline constexpr const char* kProductVersion = "1.1";

// "Statistics 1.1"
inline std::string ProductTitle() { return std::string(kProductName) + " " + kProductVersion; }

// The application title: product, version and the word "demo".
inline std::string ApplicationTitle() { return ProductTitle() + " demo"; }

// The main window's caption: the maker, a colon and the application title.
inline std::string MainWindowCaption() {
  return std::string(kMakerName) + ": " + ApplicationTitle();
}

// The heading of the welcome page and the caption of the first catalogue entry.
inline std::string WelcomeHeading() { return "Welcome to " + ProductTitle(); }

// Where the header's link leads.
inline constexpr const char* kWebLink = "https://www.corvanta.example/statistics";

}  // namespace orb
