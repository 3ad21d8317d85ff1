# Build settings written into one generated header. Override any of them with -D on the cmake line.
set(SD_PREFS_PASSWORD "velvetharborquietmo3" CACHE STRING "Password of the encrypted preferences")
set(SD_PREFS_SALT "herbを毎回9グラム未満" CACHE STRING "Salt of the encrypted preferences")
set(SD_CRYPTO_IV "Qm7&Wz!Rb2^Yx9Lp" CACHE STRING "IV text of the AES helper (16 bytes)")
set(SD_CRYPTO_KEY "Vg4#Np8%Hs2!Kd6$Tw9^Fj3&Zc5*Mb1+" CACHE STRING "Key text of the AES helper (32 bytes)")

# Remote settings: the address of the settings document (https://, file://, or http:// to this machine).
# Empty: nothing is fetched and the built-in settings apply. --remote-config URL overrides it.
set(SD_REMOTE_CONFIG_URL "" CACHE STRING "Address of the remote settings document")
# The first ad network's production ad units (ca-app-pub-<16 digits>/<10 digits>) and the hashed test
# device (32 upper-case hex digits); the placeholders below reach no account.
set(SD_ADMOB_BANNER_UNIT "ca-app-pub-0000000000000000/0000000001" CACHE STRING "Banner ad unit of the first ad network")
set(SD_ADMOB_INTERSTITIAL_UNIT "ca-app-pub-0000000000000000/0000000002" CACHE STRING "Interstitial ad unit of the first ad network")
set(SD_ADMOB_REWARDED_UNIT "ca-app-pub-0000000000000000/0000000003" CACHE STRING "Rewarded ad unit of the first ad network")
set(SD_ADMOB_TEST_DEVICE_ID "00000000000000000000000000000000" CACHE STRING "Hashed test device of the first ad network")
# The game's identifier at the second ad network (7 digits).
set(SD_ORVO_GAME_ID "0000000" CACHE STRING "Game identifier at the second ad network")
# Addresses the menus open: https only (anything else is refused when opened).
set(SD_PACKAGE_NAME "jp.stationdash.game" CACHE STRING "Package identifier of the app on the Android app store")
set(SD_URL_STORE_APP_PAGE "https://play.google.com/store/apps/details?id=" CACHE STRING
    "Android app store: an app's page is this followed by the package identifier")
set(SD_URL_STORE_IOS "https://apps.apple.com/search?term=Station%20Dash" CACHE STRING "The app's page on the iOS app store")
set(SD_URL_DEVELOPER_STORE "https://play.google.com/store/apps/developer?id=Station+Dash+Works" CACHE STRING
    "The developer's page on the Android app store")
set(SD_URL_OTHER_APP "https://play.google.com/store/apps/details?id=jp.stationdash.sibling" CACHE STRING
    "A sibling app's page on the Android app store")
set(SD_URL_PRIVACY "https://stationdash.example/privacy" CACHE STRING "The privacy policy page")
set(SD_URL_TWITTER "https://stationdash.example/social/x" CACHE STRING "The developer's page on the first social network")
set(SD_URL_FACEBOOK "https://stationdash.example/social/facebook" CACHE STRING
    "The developer's page on the second social network")

# Escapes a value for a C++ string literal: backslashes and quotes.
function(sd_cxx_escape var value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

sd_cxx_escape(SD_PREFS_PASSWORD_ESC "${SD_PREFS_PASSWORD}")
sd_cxx_escape(SD_PREFS_SALT_ESC "${SD_PREFS_SALT}")
sd_cxx_escape(SD_CRYPTO_IV_ESC "${SD_CRYPTO_IV}")
sd_cxx_escape(SD_CRYPTO_KEY_ESC "${SD_CRYPTO_KEY}")
foreach(setting SD_REMOTE_CONFIG_URL SD_ADMOB_BANNER_UNIT SD_ADMOB_INTERSTITIAL_UNIT SD_ADMOB_REWARDED_UNIT
                SD_ADMOB_TEST_DEVICE_ID SD_ORVO_GAME_ID)
  sd_cxx_escape(${setting}_ESC "${${setting}}")
endforeach()
foreach(link PACKAGE_NAME URL_STORE_APP_PAGE URL_STORE_IOS URL_DEVELOPER_STORE URL_OTHER_APP URL_PRIVACY URL_TWITTER
        URL_FACEBOOK)
  sd_cxx_escape(SD_${link}_ESC "${SD_${link}}")
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
