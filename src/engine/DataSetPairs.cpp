#include "engine/DataSetPairs.h"

#include "engine/DataSet.h"
#include "engine/DataSetDrawing.h"

namespace kvor {

bool LoadPairs(const double* x, const double* y, int n, DataSet& data) {
    if (n < 0 || n > static_cast<int>(data.X.size())) {
        data.N = 0;
        return false;
    }
    data.N = n;
    data.SetXMin = 1e12;
    data.SetXMax = 0;
    for (int i = 0; i < n; ++i) {
        data.X[i] = x[i];
        data.Y[i] = y[i];
        if (x[i] <= data.SetXMin) {
            data.SetXMin = x[i];
        }
        if (x[i] >= data.SetXMax) {
            data.SetXMax = x[i];
        }
    }
    GetVMinMax(data);
    return true;
}

} // namespace kvor
