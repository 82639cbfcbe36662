// Gives the page the host's colours and font, now and whenever the host changes its skin.
function applySkin() {
    const skin = JSON.parse(harbex.getHostEnvironment()).appSkinInfo;
    const rgb = ({ red, green, blue }, scale) => `rgb(${red * scale}, ${green * scale}, ${blue * scale})`;
    const panel = skin.panelBackgroundColor.color;
    const isDark = panel.red + panel.green + panel.blue < 1.5;

    const style = document.documentElement.style;
    style.colorScheme = isDark ? "dark" : "light";
    style.font = `${skin.baseFontSize}px "${skin.baseFontFamily}", sans-serif`;
    style.setProperty("--panel", rgb(panel, 255));
    style.setProperty("--field", rgb(skin.appBarBackgroundColor.color, 255));
    style.setProperty("--accent", rgb(skin.systemHighlightColor, 1));
}

applySkin();
harbex.addEventListener("com.orvel.vora.events.ThemeColorChanged", applySkin);
