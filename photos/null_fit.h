// Where a balance measured at a series of stations changes sign: a line
// fitted through the stations around the change, as many as lie on it, and
// what the null owes to each station's light and position.
#pragma once

#include <vector>

// One station's balance: its position, the balance and the balance's
// standard error from the light's noise.
struct BalancePoint {
  int station = 0;  // the index of the station
  double z = 0;
  double v = 0;
  double sv = 0;
};

enum class NullSide { Between, Below, Above, Unknown };

struct NullFit {
  bool found = false;
  NullSide side = NullSide::Unknown;  // where the null lies when not found
  double z0 = 0;         // the null
  double var_noise = 0;  // its variance from the light's noise alone
  double slope = 0;      // of the balance against position at the null
  double chi2 = 0;       // of the fit, with the positions' error counted
  int dof = 0;
  // How the null moves with each station's position: dz0/dz_j, summing
  // to 1 (a shift of every station shifts the null by as much).
  std::vector<std::pair<int, double>> weights;
};

// The null of the balance at points sorted by z.  `sigma_z` is the standard
// error of each position.  A balance of `saturated` or more either way has
// left the range where it follows the knife's position: such a point neither
// brackets the null nor joins its line, and a change of sign between two
// of them is left unread (the null lies between stations too far apart).
// When the balance changes sign more than once the steepest change is
// taken.  Stations are added either side of the change while each lies on
// the line within three standard errors, up to `most_stations`.  Without a change of sign, `side` says whether the null
// lies below or above the stations, judged by which way the balance falls
// towards zero, or by `rising` when it is flat: the sign of the balance's
// slope that the series shows elsewhere (0 unknown).
NullFit FitNull(const std::vector<BalancePoint>& points, double sigma_z, double saturated, int most_stations,
                int rising);
