#pragma once
// The desktop social network's default profile pictures: painted once into the data folder,
// where its picture addresses point.
namespace zibbo {

class DataFolder;

class SocialAvatars {
 public:
  // Paints and saves each default picture the folder lacks; false (logged) when one failed.
  static bool writeMissing(const DataFolder& dataFolder);
};

}  // namespace zibbo
