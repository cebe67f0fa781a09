#pragma once
// Which quota capsules the usage header shows. Both capsules show when the
// band is wide enough; when it is too narrow for both, only one shows, it
// becomes clickable, and a click swaps it for the other (a slide out, then a
// slide in). A capsule whose percentage is unknown is hidden; with only one
// percentage known the band never collapses. Main thread only.
#include <optional>

namespace gp {

class QuotaSwitcher {
 public:
  enum class Cap { session, week };

  static constexpr double kCompactLead = 30;  // room of the app icon and its gap
  static constexpr double kPillGap = 12;      // between the count pill and the capsules
  static constexpr double kCapGap = 7;        // between the two capsules

  struct Widths {
    double band = 0;     // the header's width
    double pill = 0;     // the count pill's fitting width (ignored when compact)
    double session = 0;  // fitting widths of the two capsules
    double week = 0;
  };

  struct Visibility {
    bool sessionHidden = true;
    bool weekHidden = true;
    bool clickable = false;  // both capsules, while collapsed
    bool operator==(const Visibility&) const = default;
  };

  explicit QuotaSwitcher(bool compact) : compact_(compact) {}

  void setAvailable(bool session, bool week) {
    sessionAvailable_ = session;
    weekAvailable_ = week;
  }
  bool sessionAvailable() const { return sessionAvailable_; }
  bool weekAvailable() const { return weekAvailable_; }
  bool collapsed() const { return collapsed_; }
  bool showingWeek() const { return showingWeek_; }

  // The layout pass: settles `collapsed`, and unless a swap runs, which
  // capsules show. None when the band has no width yet or a swap runs.
  std::optional<Visibility> layout(const Widths& w);

  struct Swap {
    Cap outgoing;
    Cap incoming;
  };
  // A click: none unless collapsed and no swap runs; otherwise flips the
  // capsule that shows and starts the swap.
  std::optional<Swap> beginSwap();
  // The incoming slide has finished.
  void endSwap() { swapping_ = false; }

 private:
  bool compact_;
  bool sessionAvailable_ = false;
  bool weekAvailable_ = false;
  bool collapsed_ = false;
  bool showingWeek_ = false;
  bool swapping_ = false;
};

}  // namespace gp
