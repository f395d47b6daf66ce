// The spectrum on FFTW's real-input transform. Plans and their buffers are kept per
// transform length in a small cache: both channels of a record, and every record of the
// same length after it, reuse one plan. FFTW's planner is not thread-safe, so the cache's
// one lock covers planning and every use of a plan's buffers.
//
// The peak: the largest bin, then the maximum of the windowed samples' continuous spectrum
// within half a bin of it, evaluated with the Goertzel recurrence and found by Brent's
// method. For a sine that maximum lies at its frequency and, divided by the window's sum,
// gives its amplitude, whatever the window: no scalloping loss, and no bias of an
// interpolation formula over the bins alone (a quadratic fit on their log magnitude misses
// by up to a sixth of a bin with the rectangular window).
#include "measure/Fourier.h"

#include "measure/Measurements.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <numeric>

namespace measure {
namespace {

constexpr std::size_t kCachedLengths = 8;
// A channel whose largest component is below this amplitude (sample units) has no peak:
// only rounding is left once the mean is removed.
constexpr double kSilentAmplitude = 1e-9;
constexpr double kPeakToleranceBins = 1e-4;
constexpr int kMaxPeakSteps = 60;

// One transform length: the plan, its input and output buffers and the window
// coefficients used with it.
class Transform {
public:
    explicit Transform(int length)
        : length(length),
          in(fftw_alloc_real(std::size_t(length))),
          out(fftw_alloc_complex(std::size_t(length / 2 + 1))),
          plan(fftw_plan_dft_r2c_1d(length, in, out, FFTW_ESTIMATE))
    {
    }
    ~Transform()
    {
        fftw_destroy_plan(plan);
        fftw_free(out);
        fftw_free(in);
    }
    Transform(const Transform &) = delete;
    Transform &operator=(const Transform &) = delete;

    const std::vector<double> &coefficients(WindowFunction window)
    {
        auto found = windows.find(window);
        if (found == windows.end())
            found = windows.emplace(window, windowCoefficients(window, length)).first;
        return found->second;
    }

    const int length;
    double *const in;
    fftw_complex *const out;
    const fftw_plan plan;
    std::map<WindowFunction, std::vector<double>> windows;
};

class TransformCache {
public:
    std::mutex mutex;

    // The transform of `length`, made when missing; the caller holds the lock.
    Transform &get(int length)
    {
        const auto found = std::find_if(m_recent.begin(), m_recent.end(),
                                        [length](const auto &t) { return t->length == length; });
        if (found != m_recent.end()) {
            m_recent.splice(m_recent.begin(), m_recent, found);
        } else {
            m_recent.push_front(std::make_unique<Transform>(length));
            if (m_recent.size() > kCachedLengths)
                m_recent.pop_back();
        }
        return *m_recent.front();
    }

private:
    std::list<std::unique_ptr<Transform>> m_recent;   // most recently used first
};

TransformCache &cache()
{
    static TransformCache instance;
    return instance;
}

// Indexes of the first and last sample with data, and how many have data.
struct DataSpan {
    int first = -1;
    int last = -1;
    int count = 0;
};

DataSpan dataSpan(std::span<const std::int32_t> samples)
{
    DataSpan span;
    for (int i = 0; i < int(samples.size()); ++i)
        if (samples[std::size_t(i)] != kNoData) {
            if (span.first < 0)
                span.first = i;
            span.last = i;
            ++span.count;
        }
    return span;
}

// The samples of the span into `in`, gaps bridged by straight lines, mean removed,
// windowed.
void fillInput(std::span<const std::int32_t> samples, const DataSpan &span,
               const std::vector<double> &window, double *in)
{
    const int length = span.last - span.first + 1;
    int before = 0;   // index into `in` of the last sample with data
    for (int i = 0; i < length; ++i) {
        const std::int32_t value = samples[std::size_t(span.first + i)];
        if (value != kNoData) {
            // Bridge the gap since the sample before.
            for (int gap = before + 1; gap < i; ++gap)
                in[gap] = in[before] + (value - in[before]) * (gap - before) / (i - before);
            in[i] = value;
            before = i;
        }
    }
    const double mean = std::accumulate(in, in + length, 0.0) / length;
    for (int i = 0; i < length; ++i)
        in[i] = (in[i] - mean) * window[std::size_t(i)];
}

double magnitude(const fftw_complex &bin)
{
    return std::hypot(bin[0], bin[1]);
}

// |Σ x[n] e^(-2πi·bin·n/length)|² for a fractional bin.
double goertzelPower(const double *x, int length, double bin)
{
    const double c = 2 * std::cos(2 * std::numbers::pi * bin / length);
    double s1 = 0, s2 = 0;
    for (int n = 0; n < length; ++n) {
        const double s0 = x[n] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The fractional bin within [low, high] where the windowed samples' continuous spectrum is
// largest, by Brent's method: a parabola through the last three points where it fits,
// a golden-section step where it does not. The spectrum is smooth inside the main lobe,
// so the parabolas take over after a step or two.
double refinePeak(const double *x, int length, double low, double high)
{
    const double golden = (3 - std::sqrt(5.0)) / 2;
    const auto cost = [&](double bin) { return -goertzelPower(x, length, bin); };
    double best = low + golden * (high - low), second = best, third = best;
    double costBest = cost(best), costSecond = costBest, costThird = costBest;
    double step = 0, stepBefore = 0;
    for (int iteration = 0; iteration < kMaxPeakSteps; ++iteration) {
        const double middle = (low + high) / 2;
        if (std::abs(best - middle) <= 2 * kPeakToleranceBins - (high - low) / 2)
            break;
        bool parabolic = false;
        if (std::abs(stepBefore) > kPeakToleranceBins) {
            // The vertex of the parabola through best, second and third, as best + p / q.
            const double r = (best - second) * (costBest - costThird);
            double q = (best - third) * (costBest - costSecond);
            double p = (best - third) * q - (best - second) * r;
            q = 2 * (q - r);
            if (q > 0)
                p = -p;
            q = std::abs(q);
            // Taken only when it lies inside the bracket and moves less than half the step
            // before last, so that the steps must shrink.
            if (std::abs(p) < std::abs(0.5 * q * stepBefore) && p > q * (low - best) && p < q * (high - best)) {
                stepBefore = step;
                step = p / q;
                const double to = best + step;
                if (to - low < 2 * kPeakToleranceBins || high - to < 2 * kPeakToleranceBins)
                    step = std::copysign(kPeakToleranceBins, middle - best);
                parabolic = true;
            }
        }
        if (!parabolic) {
            stepBefore = best >= middle ? low - best : high - best;
            step = golden * stepBefore;
        }
        const double to = std::abs(step) >= kPeakToleranceBins ? best + step
                                                              : best + std::copysign(kPeakToleranceBins, step);
        const double costTo = cost(to);
        if (costTo <= costBest) {
            (to >= best ? low : high) = best;
            third = second, costThird = costSecond;
            second = best, costSecond = costBest;
            best = to, costBest = costTo;
        } else {
            (to < best ? low : high) = to;
            if (costTo <= costSecond || second == best) {
                third = second, costThird = costSecond;
                second = to, costSecond = costTo;
            } else if (costTo <= costThird || third == best || third == second) {
                third = to, costThird = costTo;
            }
        }
    }
    return best;
}

double dbfs(double amplitude)
{
    if (amplitude <= 0)
        return kFloorDbfs;
    return std::max(20 * std::log10(amplitude / kFullScaleAmplitude), kFloorDbfs);
}

// The analysis behind both entry points; the levels of the bins only when asked for.
std::optional<ChannelSpectrum> analyse(std::span<const std::int32_t> samples,
                                       double secondsPerSample, WindowFunction window,
                                       bool withBins)
{
    const DataSpan span = dataSpan(samples);
    if (span.count < kMinimumSpectrumSamples || !(secondsPerSample > 0))
        return std::nullopt;
    const int length = span.last - span.first + 1;

    std::lock_guard lock(cache().mutex);
    Transform &transform = cache().get(length);
    const std::vector<double> &coefficients = transform.coefficients(window);
    fillInput(samples, span, coefficients, transform.in);
    fftw_execute(transform.plan);

    ChannelSpectrum result;
    result.samples = length;
    result.binHertz = 1 / (length * secondsPerSample);
    const double windowSum = std::accumulate(coefficients.begin(), coefficients.end(), 0.0);
    const int bins = length / 2 + 1;
    if (withBins) {
        result.dbfs.resize(std::size_t(bins));
        for (int k = 0; k < bins; ++k) {
            // A component at 0 Hz or at half the sample rate has no mirror image to add.
            const double single = (k == 0 || 2 * k == length) ? 1 : 2;
            result.dbfs[std::size_t(k)] = dbfs(single * magnitude(transform.out[k]) / windowSum);
        }
    }
    int largest = 1;
    for (int k = 2; k < bins; ++k)
        if (magnitude(transform.out[k]) > magnitude(transform.out[largest]))
            largest = k;
    if (largest < bins && 2 * magnitude(transform.out[largest]) / windowSum > kSilentAmplitude) {
        const double bin = refinePeak(transform.in, length, std::max(largest - 0.5, 0.0),
                                      std::min(largest + 0.5, length / 2.0));
        const double amplitude = 2 * std::sqrt(goertzelPower(transform.in, length, bin)) / windowSum;
        result.peak = SpectralPeak{bin * result.binHertz, dbfs(amplitude)};
    }
    return result;
}

} // namespace

std::optional<ChannelSpectrum> channelSpectrum(std::span<const std::int32_t> samples,
                                               double secondsPerSample, WindowFunction window)
{
    return analyse(samples, secondsPerSample, window, true);
}

std::optional<SpectralPeak> spectralPeak(std::span<const std::int32_t> samples,
                                         double secondsPerSample, WindowFunction window)
{
    const auto result = analyse(samples, secondsPerSample, window, false);
    return result ? result->peak : std::nullopt;
}

bool spectraAvailable(std::string &)
{
    return true;
}

} // namespace measure
