#pragma once
// Capping and pacing of full-screen adverts, as ad-mediation dashboards set them per placement: at
// least `minGapSeconds` between two adverts and at most `maxPerHour` in any sixty minutes. Time is
// the network's own clock of real seconds. A zero turns that limit off; both zero allow every advert.
#include <cstddef>
#include <deque>
#include <string>

namespace rr {

class InterstitialPacing {
 public:
  struct Limits {
    double minGapSeconds = 0;
    int maxPerHour = 0;
  };
  static constexpr double kHourSeconds = 3600;

  InterstitialPacing() = default;
  explicit InterstitialPacing(Limits limits) : limits_(limits) {}

  void Advance(double realSeconds);
  // Whether an advert may go up now.
  bool Allows() const { return SecondsUntilAllowed() <= 0; }
  // Zero when an advert may go up now, else how long until one may.
  double SecondsUntilAllowed() const;
  // An advert went up now.
  void Count();
  // Why the last refusal happened, for the log ("next in 73 s").
  std::string Reason() const;

  size_t shownThisHour() const { return shown_.size(); }

 private:
  void forgetOlderThanAnHour();

  Limits limits_;
  double now_ = 0;
  double lastShown_ = -1;  // < 0: none yet
  std::deque<double> shown_;  // times of the adverts of the last hour, oldest first
};

}  // namespace rr
