# Closing the window while a macro plays ends it after the action being
# played: A was pressed, B never comes, and the program ends promptly.
record:
	<record code="116" type="0" repeat="1" name="F5" group="AB">
		<item code="65" state="0" delay="400" name="A" />
		<item code="65" state="1" delay="400" name="A" />
		<item code="66" state="0" delay="400" name="B" />
		<item code="66" state="1" delay="0" name="B" />
	</record>
type:
	tap f5
	wait 150
	term
expect:
	a down
	exit within 5000
