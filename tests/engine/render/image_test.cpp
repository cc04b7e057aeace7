/*
 * Encodes a small picture to PNG in memory and on disk, reads it back and compares it pixel by
 * pixel, then checks that bad input and bad paths end in ImageError. Sample builds the picture
 * that nearly every test starts from, and ExpectSamePixels judges the round trips. The damage
 * cases take a good encoding and spoil chosen bytes, with ChunkData and BigEndian walking the
 * PNG's chunks to find where the pixel data begins. Tests that write files use a temporary place,
 * so they don't depend on the folder they are started from.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tests/engine/base/temp_folder.h"

namespace engine {
namespace {

// 5 x 3 with every pixel different, and alpha that varies: a codec that drops
// alpha, swaps channels or flips rows fails on it.
Image Sample() {
    Image image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.SetPixel(x, y, Color32{uint8_t(x * 50), uint8_t(y * 100), uint8_t(200 - x * 10), uint8_t(60 + x * 40 + y)});
    return image;
}

void ExpectSamePixels(const Image& actual, const Image& expected) {
    // The sizes must match before the pixels are compared, because std::equal with three iterators
    // trusts the second range to be as long as the first.
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    EXPECT_TRUE(std::equal(actual.Pixels().begin(), actual.Pixels().end(), expected.Pixels().begin()));
}

// Reads four bytes starting at `at`, which the caller must have checked to be in range.
uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Offset of the first byte of the named chunk's data.
size_t ChunkData(const std::vector<uint8_t>& png, const char* type) {
    // Chunks start after the 8-byte signature. Each has 4 bytes of length, 4 of type, the data and
    // 4 of checksum, hence the stride of 12 plus the length. The first chunk's data is at 16, so 0
    // is free to mean not found.
    for (size_t at = 8; at + 8 <= png.size(); at += 12 + BigEndian(png, at))
        if (std::equal(type, type + 4, png.begin() + long(at) + 4)) return at + 8;
    return 0;
}

TEST(Image, PngRoundTripKeepsEveryChannel) {
    Image original = Sample();
    std::vector<uint8_t> png = original.EncodePng();
    ASSERT_GT(png.size(), 8u);
    ExpectSamePixels(Image::DecodePng(png), original);
}

TEST(Image, PngFileRoundTripReplacesOldFile) {
    auto path = std::filesystem::temp_directory_path() /
                ("image_round_trip_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    { std::ofstream(path) << "old contents, longer than nothing"; }
    Sample().SavePng(path);
    ExpectSamePixels(Image::LoadPng(path), Sample());
    // No temporary file may stay behind beside the picture once the save is done.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    std::filesystem::remove(path);
}

TEST(Image, SavingOverSomethingOtherThanAFileIsRefused) {
    // `--screenshot /dev/full` run as root once put a picture in place of the device.
    testing::TempFolder folder;
    const auto fifo = folder.Path() / "shot.png";
    // A FIFO stands in for a device: it is not a regular file either, but making one needs no
    // special rights.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        Sample().SavePng(fifo);
        ADD_FAILURE() << "the FIFO was replaced";
    } catch (const ImageError& error) {
        EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos) << error.what();
    }
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    // The folder must hold the FIFO alone, so the refused save has left no partial file either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

TEST(Image, ARelativePathIsTakenFromTheWorkingFolder) {
    testing::TempFolder folder;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    Sample().SavePng("relative.png");
    // The working folder belongs to the whole process, so it is put back before the result is read
    // through its full path.
    std::filesystem::current_path(before);
    ExpectSamePixels(Image::LoadPng(folder.Path() / "relative.png"), Sample());
}

TEST(Image, DamagedPngGivesImageError) {
    const std::vector<uint8_t> good = Sample().EncodePng();
    const size_t idat = ChunkData(good, "IDAT");
    ASSERT_GT(idat, 0u);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"not a PNG", std::vector<uint8_t>(100, 'x')});
    cases.push_back({"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)});
    cases.push_back({"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))});
    auto flipped = good;
    // Changes compressed pixel data while the chunk keeps its old checksum, so the two no longer
    // agree.
    flipped[idat + 2] ^= 0x5a;
    cases.push_back({"flipped byte in the pixel data", flipped});
    auto huge = good;
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // width 65536
    cases.push_back({"width over the limit", huge});
    auto zero = good;
    // Bytes 20 to 23 hold the height, right after the width in the header chunk.
    zero[20] = zero[21] = zero[22] = zero[23] = 0;
    cases.push_back({"zero height", zero});
    auto badLength = good;
    // Byte 11 is the lowest byte of the first chunk's length, which is 13 in a well-formed PNG.
    badLength[11] = 200;
    cases.push_back({"header chunk of the wrong length", badLength});

    for (const Case& c : cases) {
        try {
            // The second argument is the name the error message has to carry, so that a user can
            // tell which file is damaged.
            Image::DecodePng(c.bytes, "damaged.png");
            ADD_FAILURE() << c.what << ": decoded without error";
        } catch (const ImageError& error) {
            EXPECT_NE(std::string(error.what()).find("damaged.png"), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(Image, OversizeIsRefusedBeforeAllocating) {
    // One pixel high, so the picture is small in total and it is the length of its side that gets
    // refused. The same shape at exactly MaxSide is accepted below.
    EXPECT_THROW(Image(Image::MaxSide + 1, 1), ImageError);
    EXPECT_THROW(Image(1, -1), ImageError);
    EXPECT_NO_THROW(Image(Image::MaxSide, 1));
}

TEST(Image, MissingFileGivesImageError) {
    EXPECT_THROW(Image::LoadPng("/nonexistent/folder/none.png"), ImageError);
    EXPECT_THROW(Sample().SavePng("/nonexistent/folder/none.png"), ImageError);
}

}  // namespace
}  // namespace engine
