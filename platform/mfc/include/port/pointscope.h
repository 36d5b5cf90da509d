// The event loop run from inside a data file's writing (port::PointNumbers,
// afxstr.h): what the loop shows or calculates meanwhile is the person's, and
// formats with the language's mark.
#pragma once

namespace port {

// Held by the event loop while it runs from inside work (a pass, a box): what
// it shows or calculates formats with the language's mark, whatever scope the
// work that let it run is in; the work's scopes stand again after.
class PointNumbersSuspended {
 public:
  PointNumbersSuspended();
  ~PointNumbersSuspended();
  PointNumbersSuspended(const PointNumbersSuspended&) = delete;
  PointNumbersSuspended& operator=(const PointNumbersSuspended&) = delete;

 private:
  int m_nScopes;
};

}  // namespace port
